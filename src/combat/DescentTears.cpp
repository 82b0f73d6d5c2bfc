/*
 * Prepares the placed area spell and brackets its timeline with the movement lock and the aiming
 * flag. Initialize makes the indicator and the area effect and copies the animation keys. Invoke
 * takes the lock before the base timeline runs, and OnFailed and OnComplete both go through
 * EndAiming to undo it.
 */
#include "src/combat/DescentTears.h"

#include "engine/core/Runtime.h"
#include "engine/data/cloning/Instantiate.h"
#include "src/combat/SpellCaster.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerFsm.h"

namespace Core::Player::Spell {

void DescentTears::Initialize(PlayerFsm& fsm) {
    Spell::Initialize(fsm);
    EnsureIndicator(fsm);
    EnsureAreaEffect();
    const PlayerAnimHandler& handler = fsm.animHandler.Checked();
    animationData.HashKey = handler.DescentTearsHash;
    attackspeedAnimationHash = handler.descenttearsattackSpeedHash;
}

// Clones the indicator at the player's position with the template's own rotation, then shares that
// one clone between this spell and the scene's caster.
void DescentTears::EnsureIndicator(const PlayerFsm& fsm) {
    if (areaIndicatorClone.IsAlive()) {
        return; // made by an earlier initialisation in this scene
    }
    const engine::SceneObject& indicatorTemplate = Require(areaIndicator, "areaIndicator");
    const glm::vec3 playerPosition = fsm.GetTransform().GetPosition();
    engine::SceneObject& clone = engine::Instantiate(indicatorTemplate, playerPosition,
                                                     indicatorTemplate.GetTransform().GetRotation());
    areaIndicatorClone = &clone;
    SpellCaster* caster = engine::Runtime::Current().FindFirstComponent<SpellCaster>();
    if (caster == nullptr) {
        throw engine::MissingReferenceError("spell '" + GetName() + "': no active SpellCaster in the scene");
    }
    spelcaster = caster;
    caster->strikeIndicator = &clone;
    clone.GetTransform().SetPosition(playerPosition);
}

engine::Task<> DescentTears::Invoke(PlayerFsm& fsm) {
    // Set ahead of the co_await, so the lock already holds when the base timeline begins.
    Require(ismovementLocked, "ismovementLocked").value = true;
    co_await Spell::Invoke(fsm);
}

engine::Task<> DescentTears::OnFailed(PlayerFsm& fsm) {
    // The base task is obtained first and handed back last; the clean-up between does not wait for
    // it to finish.
    engine::Task<> failed = Spell::OnFailed(fsm);
    EndAiming(fsm);
    // Failure also hides the indicator through the caster; OnComplete does not touch it.
    Require(spelcaster, "spelcaster").strikeIndicator.Checked().SetActive(false);
    return failed;
}

engine::Task<> DescentTears::OnComplete(PlayerFsm& fsm) {
    engine::Task<> completed = Spell::OnComplete(fsm);
    EndAiming(fsm);
    return completed;
}

void DescentTears::EndAiming(const PlayerFsm& fsm) {
    ReleaseMovementLock(ismovementLocked, fsm);
    // Cleared whether or not the movement lock was released above.
    Require(isAim, "isAim").value = false;
}

void DescentTears::Reflect(engine::TypeBuilder<DescentTears>& type) {
    type.Field("ismovementLocked", &DescentTears::ismovementLocked)
        .Menu("DescentTears", "CORE/Player/Spell/DescentTears", 1);
}

} // namespace Core::Player::Spell
