/*
 * Drops an area effect on the current target. Initialize readies the effect and the animation
 * keys; Cast then takes the target's position, ends any aiming, scales and places the effect and
 * announces the cast.
 */
#include "src/combat/HopeFall.h"

#include "src/game/AudioManager.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerFsm.h"

namespace Core::Player::Spell {

void HopeFall::Initialize(PlayerFsm& fsm) {
    Spell::Initialize(fsm);
    EnsureAreaEffect();
    const PlayerAnimHandler& handler = fsm.animHandler.Checked();
    animationData.HashKey = handler.HopeFallHash;
    attackspeedAnimationHash = handler.hopefallattackSpeedHash;
}

void HopeFall::Cast(PlayerFsm& fsm) {
    AudioManager::Instance().PlaySfx(AudioType::HopeStrikeCast);
    const engine::Transform& target = fsm.CurrentTarget.Checked().GetTransform();
    areaLocation = target.GetPosition();
    // Ends an aiming of the placed area spell too, when the flag is the shared one.
    Require(isAim, "isAim").value = false;
    engine::Transform& effect = Require(areaFXClone, "areaFXClone").GetTransform();
    // The target's x scale serves all three axes: a target scaled (2, 3, 2) gets an effect scaled
    // (2, 2, 2).
    effect.SetLocalScale(glm::vec3(1.0f) * target.GetLocalScale().x);
    PlaceAreaEffect();
    // Raised last, so listeners find the location and scale already set.
    Require(CastEvent, "CastEvent").Raise();
}

void HopeFall::Reflect(engine::TypeBuilder<HopeFall>& type) {
    type.Menu("HopeFall", "CORE/Player/Spell/HopeFall", 1);
}

} // namespace Core::Player::Spell
