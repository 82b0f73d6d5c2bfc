#include "src/combat/BasicShot.h"

#include "src/game/AudioManager.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerFsm.h"

namespace Core::Player::Spell {

void BasicShot::Initialize(PlayerFsm& fsm) {
    // The stored cooldown flag and exact damage stay as they are: the caster clears the one at every cast
    // and computes the other with the band.
    const PlayerAnimHandler& handler = fsm.animHandler.Checked();
    animationData.HashKey = handler.BasicShotHash;
    attackspeedAnimationHash = handler.basicattackSpeedHash;
}

engine::Task<> BasicShot::Invoke(PlayerFsm& fsm) {
    AudioManager::Instance().PlaySfx(AudioType::BasicShot);
    co_await Spell::Invoke(fsm);
}

} // namespace Core::Player::Spell
