/*
 * Describes the authored controller data to the type registry and turns it into the graph that
 * animators run. The Reflect functions register the authored fields, from parameters and layers
 * down to curve keys; the cached graph is left out because it is derived from them. Graph builds
 * that cache on demand and Rebuild empties it, so code that edits the fields must call Rebuild
 * before the next Graph call to see the edits.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimatorGraph.h"

namespace engine {

std::shared_ptr<const AnimatorGraph> AnimatorController::Graph() const {
    // If Build throws, graph_ stays null, so the next call tries again.
    if (graph_ == nullptr) {
        graph_ = AnimatorGraph::Build(*this);
    }
    return graph_;
}

void AnimatorController::Rebuild() {
    // Only this controller's reference goes; other holders keep the old graph alive. Errors in the
    // edited fields surface at the next Graph call, not here.
    graph_.reset();
}

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& type) {
    type.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

// The threshold is a float even for int parameters, so 16777217 is stored as 16777216.
void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& type) {
    type.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& type) {
    type.Field("destination", &AnimatorTransition::destination)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

// Event times are in seconds, exit times in passes: the middle of a 2-second clip is 1.0 here and
// 0.5 there.
void ClipEvent::Reflect(TypeBuilder<ClipEvent>& type) {
    type.Field("time", &ClipEvent::time)
        .Field("operation", &ClipEvent::operation)
        .Field("floatParameter", &ClipEvent::floatParameter)
        .Field("intParameter", &ClipEvent::intParameter)
        .Field("stringParameter", &ClipEvent::stringParameter);
}

void CurveKey::Reflect(TypeBuilder<CurveKey>& type) {
    type.Field("time", &CurveKey::time).Field("value", &CurveKey::value);
}

void AnimationCurve::Reflect(TypeBuilder<AnimationCurve>& type) {
    type.Field("path", &AnimationCurve::path)
        .Field("component", &AnimationCurve::component)
        .Field("property", &AnimationCurve::property)
        .Field("keys", &AnimationCurve::keys);
}

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& type) {
    type.Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("loop", &AnimatorState::loop)
        .Field("transitions", &AnimatorState::transitions)
        .Field("events", &AnimatorState::events)
        .Field("curves", &AnimatorState::curves);
}

void AnimatorLayer::Reflect(TypeBuilder<AnimatorLayer>& type) {
    type.Field("name", &AnimatorLayer::name)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states)
        .Field("anyStateTransitions", &AnimatorLayer::anyStateTransitions);
}

// The validation builds a separate graph and discards it, so it checks the present fields even
// when graph_ holds an older form.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& type) {
    type.Field("parameters", &AnimatorController::parameters)
        .Field("layers", &AnimatorController::layers)
        .Menu("AnimatorController", "Animation/Animator Controller", 0)
        // A controller is usable when its graph can be built: parameter types, state names, lengths, speeds.
        .Validate([](const AnimatorController& controller) { AnimatorGraph::Build(controller); });
}

} // namespace engine
