#pragma once
// An animator controller checked and flattened for running: names resolved to indices (curve targets to
// their registered fields), parameters looked up by hash, every list in one array. Immutable once built and
// shared by every animator of the controller.
#include "engine/anim/AnimatorController.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AnimatorGraph {
public:
    // The value of one parameter; bools and triggers keep 0 or 1 in `i`.
    struct Value {
        float f = 0.0f;
        int32_t i = 0;
    };
    struct Parameter {
        std::string name;
        int32_t hash;
        AnimatorParameterType type;
    };
    struct Condition {
        uint32_t parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        uint32_t destination; // index into states
        uint32_t firstCondition;
        uint32_t conditionCount;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
    };
    // A curve with its target checked: `component` null moves the local position of the object at `path`,
    // otherwise `field` (a float, or a vector of which `member` is animated) of that component type.
    struct Curve {
        std::string path;
        const TypeInfo* component;
        const FieldInfo* field;
        uint32_t member;   // the coordinate: 0 for x (or a plain float), 1 y, 2 z, 3 w
        uint32_t firstKey; // sorted by time
        uint32_t keyCount;
    };
    struct State {
        std::string name;
        int32_t nameHash;
        float length;
        float speed;
        int32_t speedParameter; // index into parameters, or -1
        bool loop;
        uint32_t firstTransition;
        uint32_t transitionCount;
        uint32_t firstEvent; // sorted by time
        uint32_t eventCount;
        uint32_t firstCurve;
        uint32_t curveCount;
    };
    struct Layer {
        std::string name;
        uint32_t firstState;
        uint32_t stateCount;
        uint32_t defaultState; // index into states
        uint32_t firstAnyTransition;
        uint32_t anyTransitionCount;
    };

    // Throws ArgumentError naming the controller and the offending field.
    static std::shared_ptr<const AnimatorGraph> Build(const AnimatorController& controller);

    // The index of the parameter with that hash, or -1.
    int32_t FindParameter(int32_t hash) const;
    // The curve's value at that time of its clip.
    float Sample(const Curve& curve, float time) const;

    const std::string& ControllerName() const { return controllerName_; }
    std::vector<Parameter> parameters;
    std::vector<Value> initialValues; // one per parameter, in the same order
    std::vector<Condition> conditions;
    std::vector<Transition> transitions;
    std::vector<ClipEvent> events;
    std::vector<Curve> curves;
    std::vector<CurveKey> keys;
    std::vector<State> states;
    std::vector<Layer> layers;

private:
    std::string controllerName_;
    std::vector<std::pair<int32_t, uint32_t>> byHash_; // sorted (hash, parameter index)
};

} // namespace engine
