/*
 * Enters the animation types in the registry, each under a fixed name and with the Reflect
 * function that describes its fields.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
    registry.Register<AnimatorParameter>("AnimatorParameter", &AnimatorParameter::Reflect);
    registry.Register<AnimatorCondition>("AnimatorCondition", &AnimatorCondition::Reflect);
    registry.Register<AnimatorTransition>("AnimatorTransition", &AnimatorTransition::Reflect);
    registry.Register<ClipEvent>("ClipEvent", &ClipEvent::Reflect);
    registry.Register<CurveKey>("CurveKey", &CurveKey::Reflect);
    registry.Register<AnimationCurve>("AnimationCurve", &AnimationCurve::Reflect);
    registry.Register<AnimatorState>("AnimatorState", &AnimatorState::Reflect);
    registry.Register<AnimatorLayer>("AnimatorLayer", &AnimatorLayer::Reflect);
    // The second template argument is the type's base, here and for Animator below; DataAsset and
    // Component come from outside this module, which is why the data module registers first.
    registry.Register<AnimatorController, DataAsset>("AnimatorController", &AnimatorController::Reflect);
    registry.Register<Animator, Component>("Animator", &Animator::Reflect);
}

} // namespace engine
