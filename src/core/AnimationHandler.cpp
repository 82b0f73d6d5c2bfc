/*
 * Turns six configured parameter names into integer keys and drives animator parameters by such
 * keys. The keys are computed when Awake runs, so a name changed later takes effect only after
 * InitializeHashs runs again.
 */
#include "src/core/AnimationHandler.h"

void AnimationHandler::Awake() {
    InitializeHashs();
}

void AnimationHandler::InitializeHashs() {
    BasicShotHash = engine::Animator::StringToHash(basicShotName);
    IdleHash = engine::Animator::StringToHash(idleName);
    MoveHash = engine::Animator::StringToHash(moveName);
    SpeedHash = engine::Animator::StringToHash(speedName);
    DeathHash = engine::Animator::StringToHash(deathName);
    basicattackSpeedHash = engine::Animator::StringToHash(basicattackSpeed);
}

// A Bool parameter is only ever raised here; setting it back to false is left to other code. A
// Trigger needs no such step, since the animator consumes it.
void AnimationHandler::Drive(engine::Animator& animator, int32_t hashkey, AnimationType animationType) {
    switch (animationType) {
    case AnimationType::Trigger:
        animator.SetTrigger(hashkey);
        break;
    case AnimationType::Bool:
        animator.SetBool(hashkey, true);
        break;
    }
}

// Only the animator and the names are listed; the keys are derived from them at run time.
void AnimationHandler::Reflect(engine::TypeBuilder<AnimationHandler>& type) {
    type.Field("animator", &AnimationHandler::animator)
        .Field("basicShotName", &AnimationHandler::basicShotName)
        .Field("idleName", &AnimationHandler::idleName)
        .Field("moveName", &AnimationHandler::moveName)
        .Field("speedName", &AnimationHandler::speedName)
        .Field("deathName", &AnimationHandler::deathName)
        .Field("basicattackSpeed", &AnimationHandler::basicattackSpeed);
}
