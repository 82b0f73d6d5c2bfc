#pragma once
// What the monsters' conditions and fight loop ask of the player they found on their first activation.
#include "src/monsters/Monster.h"
#include "src/player/PlayerDefinition.h"

namespace Core::AI::BASE {

// The player's dead flag; an error naming the monster when it has no player.
inline bool PlayerIsDead(const Monster& monster) {
    return monster.playerdef().Checked().isDead;
}

} // namespace Core::AI::BASE
