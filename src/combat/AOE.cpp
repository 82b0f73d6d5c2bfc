/*
 * Runs an area spell in two steps that share the isAim flag and the indicator clone. Aim announces
 * the range and radius, then turns both on; Cast turns both off and puts the effect at
 * areaLocation. Cast does not create the effect clone, so EnsureAreaEffect must have run before
 * it.
 */
#include "src/combat/AOE.h"

#include "engine/data/cloning/Instantiate.h"
#include "src/combat/AimSpellVariables.h"
#include "src/game/AudioManager.h"
#include "src/player/PlayerFsm.h"
#include "src/player/PlayerSuperState.h"

namespace Core::Player::Spell {

void AOE::Cast(PlayerFsm& /*fsm*/) {
    AudioManager::Instance().PlaySfx(AudioType::DescentTearsCast);
    Require(isAim, "isAim").value = false;
    Require(areaIndicatorClone, "areaIndicatorClone").SetActive(false);
    PlaceAreaEffect();
    Require(CastEvent, "CastEvent").Raise();
}

void AOE::Aim(PlayerFsm& fsm) {
    // The cooldown is tested first, so during one the super state is not consulted.
    if (isCooldown || !fsm.currentSuperState.Checked().CheckActionAvailability(*this) ||
        fsm.currentAbilityStatus != StateMachine::Status::Active) {
        return;
    }
    Require(AimDescentTearsEvent, "AimDescentTearsEvent").Raise(AimSpellVariables(attackRange, attackRadius));
    Require(isAim, "isAim").value = true;
    Require(areaIndicatorClone, "areaIndicatorClone").SetActive(true);
}

void AOE::EnsureAreaEffect() {
    // Tests for a live object, so a destroyed clone is replaced and a living one is reused.
    if (!areaFXClone.IsAlive()) {
        areaFXClone = &engine::Instantiate(Require(areaFX, "areaFX"), glm::vec3(0.0f),
                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void AOE::PlaceAreaEffect() {
    engine::ParticleEffect& effect = Require(areaFXClone, "areaFXClone");
    // Moved before it is switched on, so whatever starts on enabling already sees the new
    // position.
    effect.GetTransform().SetPosition(areaLocation);
    effect.GetObject().SetActive(true);
}

void AOE::Reflect(engine::TypeBuilder<AOE>& type) {
    type.Field("attackRadius", &AOE::attackRadius)
        .Field("isAim", &AOE::isAim)
        .Field("AimDescentTearsEvent", &AOE::AimDescentTearsEvent)
        .Field("areaIndicator", &AOE::areaIndicator)
        .Field("areaFX", &AOE::areaFX)
        .Operation("Aim", &AOE::Aim);
}

} // namespace Core::Player::Spell
