#pragma once
// The authored animation state machine of a kind of animated object: parameters with defaults, layers of
// states with clip lengths, transitions on parameter conditions, clip events and the curves of the numbers
// each clip animates. Animators run it. The limits below are checked when the graph is built (and by
// runewake-asset check); every number must be finite.
#include "engine/core/EnumRange.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimatorGraph;

enum class AnimatorParameterType : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
constexpr EnumRange<AnimatorParameterType> EnumRangeOf(AnimatorParameterType) {
    return {AnimatorParameterType::Float, AnimatorParameterType::Trigger};
}

struct AnimatorParameter {
    std::string name; // [Limit: unique among the controller's parameters]
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f; // [Limit: finite]
    int32_t defaultInt = 0;
    bool defaultBool = false;

    static void Reflect(TypeBuilder<AnimatorParameter>& type);
};

// If and IfNot test a bool or a trigger (If only); Greater and Less a float or an int; Equals and NotEqual
// an int.
enum class AnimatorConditionMode : int32_t {
    If = 0,
    IfNot = 1,
    Greater = 2,
    Less = 3,
    Equals = 4,
    NotEqual = 5
};
constexpr EnumRange<AnimatorConditionMode> EnumRangeOf(AnimatorConditionMode) {
    return {AnimatorConditionMode::If, AnimatorConditionMode::NotEqual};
}

struct AnimatorCondition {
    std::string parameter;                                  // [Limit: a parameter of the controller]
    AnimatorConditionMode mode = AnimatorConditionMode::If; // [Limit: one that suits the parameter's type]
    float threshold = 0.0f;                                 // [Limit: finite]

    static void Reflect(TypeBuilder<AnimatorCondition>& type);
};

// Taken when every condition holds and, with an exit time, once the state's normalized time has reached it.
// The switch is immediate: the destination starts at its beginning in the same update.
struct AnimatorTransition {
    std::string destination; // [Limit: a state of the same layer]
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // in passes of the clip: 0.5 is the middle of the first pass. [Limit: >= 0]
    bool canTransitionToSelf = false; // any-state transitions only: may restart the state it is in

    static void Reflect(TypeBuilder<AnimatorTransition>& type);
};

// At `time` seconds into the clip, calls the operation of that name on every active and enabled component of
// the animated object that has one. An operation with an argument receives the parameter of its kind (a bool
// argument receives intParameter != 0).
struct ClipEvent {
    float time = 0.0f;           // [Limit: 0 to the state's length]
    std::string operation;       // [Limit: not empty]
    float floatParameter = 0.0f; // [Limit: finite]
    int32_t intParameter = 0;
    std::string stringParameter;

    static void Reflect(TypeBuilder<ClipEvent>& type);
};

// A value of a curve at a time of its clip, in seconds.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;

    static void Reflect(TypeBuilder<CurveKey>& type);
};

// One number that a state's clip animates while the state runs: straight lines between its keys, the first
// key's value before it and the last one's after it. `path` names the object it moves, by child names from
// the animated object ("Amount", "Body/Hand"; empty: the animated object itself). Without `component` the
// number is one coordinate of that object's local position ("localPosition.x", "localPosition.y",
// "localPosition.z"); with a component type it is a float field of the first such component there, or one
// coordinate of a vector field ("color.w" of a Text is its opacity).
struct AnimationCurve {
    std::string path;
    std::string component;
    std::string property;
    std::vector<CurveKey> keys; // [Limit: at least one; times within the clip]

    static void Reflect(TypeBuilder<AnimationCurve>& type);
};

struct AnimatorState {
    std::string name;    // [Limit: unique in its layer]
    float length = 1.0f; // the clip's length in seconds at speed 1. [Limit: > 0]
    float speed = 1.0f;  // [Limit: >= 0]
    // A float parameter multiplying the speed; empty for none. [Limit: a float parameter of the controller]
    std::string speedParameter;
    bool loop = false;
    std::vector<AnimatorTransition> transitions;
    std::vector<ClipEvent> events;
    std::vector<AnimationCurve> curves;

    static void Reflect(TypeBuilder<AnimatorState>& type);
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;          // empty: the first state. [Limit: a state of the layer]
    std::vector<AnimatorState> states; // [Limit: at least one]
    std::vector<AnimatorTransition> anyStateTransitions; // tried before the current state's own

    static void Reflect(TypeBuilder<AnimatorLayer>& type);
};

class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // The checked, index-resolved form that animators run, built on first use. Throws ArgumentError naming
    // the controller and the field when the data does not hold together.
    std::shared_ptr<const AnimatorGraph> Graph() const;
    // Drops the built form after the fields were edited; animators bound to the old one keep it until
    // they are rebound.
    void Rebuild();

    static void Reflect(TypeBuilder<AnimatorController>& type);

private:
    mutable std::shared_ptr<const AnimatorGraph> graph_;
};

} // namespace engine
