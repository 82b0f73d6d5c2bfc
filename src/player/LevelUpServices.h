#pragma once
// The level-up chain's two calls into the monster side, kept in this one place: the captain's
// LevelUpPlayer (it raises the level-up notification) and the factory's SpawnPool (the new level's monster
// groups). The factory is reached by its registered type name, through its "SpawnPool" operation, found or
// made as the service's own Instance would.
#include <cstdint>

namespace Core::Player::Data {

class LevelUpServices {
public:
    LevelUpServices() = delete;

    static void LevelUpPlayer();
    static void SpawnPool(int32_t level);
};

} // namespace Core::Player::Data
