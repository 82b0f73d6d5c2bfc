/*
 * Turns an authored controller into flat arrays that can be run without looking names up again.
 * Build handles the parameters first, then each layer in turn: its states with their events and
 * curves, then the transitions, then the default state. An owner stores the first index and the
 * count of its elements in a shared array, so those elements must be appended in one unbroken run.
 * The first problem found throws through the checker, and the half-built graph is dropped. On a
 * finished graph, FindParameter maps a hash to an index and Sample evaluates a curve.
 */
#include "engine/anim/AnimatorGraph.h"

#include "engine/anim/Animator.h"
#include "engine/core/Error.h"
#include "engine/core/SettingError.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Collects the path of the field being checked, so that every complaint names it.
class Checker {
public:
    // Keeps only a reference, so the controller must outlive the checker; Build holds its checker
    // on the stack for the length of one call.
    explicit Checker(const AnimatorController& controller) : controller_(controller) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw SettingError::AtPath("AnimatorController '" + controller_.GetName() + "'", path, problem);
    }
    void Finite(const std::string& path, float value) const {
        if (!std::isfinite(value)) {
            Fail(path, "must be a finite number");
        }
    }

private:
    const AnimatorController& controller_;
};

std::string Index(const std::string& list, size_t index) {
    return list + "[" + std::to_string(index) + "]";
}

// Decides which tests make sense for a parameter type. A float takes only Greater and Less, so
// Equals on a float is refused while Equals on an int passes.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    switch (type) {
    case AnimatorParameterType::Trigger:
        return mode == AnimatorConditionMode::If;
    case AnimatorParameterType::Bool:
        return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    case AnimatorParameterType::Float:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    case AnimatorParameterType::Int:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
               mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
    }
    // Reached only with a value outside the cases above; Build refuses such parameter types before
    // a condition can refer to them.
    return false;
}

// The range test relies on the enumerators running from 0 without gaps and on Trigger being the
// last. A type added after Trigger would be refused here until the bound is moved.
bool KnownType(AnimatorParameterType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value <= static_cast<int32_t>(AnimatorParameterType::Trigger);
}

// The index of the state of that name among `count` states from `first`, or -1.
int32_t FindState(const AnimatorGraph& graph, uint32_t first, uint32_t count, const std::string& name) {
    // The result is an index into all states of the graph, not a position in the layer: with
    // `first` 5, a match on the third state gives 7.
    for (uint32_t i = first; i < first + count; ++i) {
        if (graph.states[i].name == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Appends one authored list to the graph's transitions and their conditions. The parameters and
// all states of the layer must be in the graph already, and the caller must have noted the size of
// the transitions array beforehand, since that is where this list begins.
void AddTransitions(AnimatorGraph& graph, const Checker& check, const AnimatorGraph::Layer& layer,
                    const std::vector<AnimatorTransition>& source, const std::string& path) {
    for (size_t t = 0; t < source.size(); ++t) {
        const AnimatorTransition& authored = source[t];
        const std::string at = Index(path, t);
        // The search covers this layer's states only, so a state of the same name in another layer
        // is no match.
        const int32_t destination =
            FindState(graph, layer.firstState, layer.stateCount, authored.destination);
        if (destination < 0) {
            check.Fail(at + ".destination",
                       "no state named '" + authored.destination + "' in layer '" + layer.name + "'");
        }
        check.Finite(at + ".exitTime", authored.exitTime);
        // Checked even when hasExitTime is false, so a bad number cannot lie hidden until the flag
        // is switched on.
        if (authored.exitTime < 0.0f) {
            check.Fail(at + ".exitTime", "must not be negative");
        }
        // The first condition index is read before the loop below appends any. With 4 conditions
        // already stored and 2 authored here, the transition gets first 4 and count 2, and the
        // loop fills entries 4 and 5.
        AnimatorGraph::Transition transition{static_cast<uint32_t>(destination),
                                             static_cast<uint32_t>(graph.conditions.size()),
                                             static_cast<uint32_t>(authored.conditions.size()),
                                             authored.hasExitTime,
                                             authored.exitTime,
                                             authored.canTransitionToSelf};
        for (size_t c = 0; c < authored.conditions.size(); ++c) {
            const AnimatorCondition& condition = authored.conditions[c];
            const std::string conditionPath = Index(at + ".conditions", c);
            const int32_t parameter = graph.FindParameter(Animator::StringToHash(condition.parameter));
            if (parameter < 0) {
                check.Fail(conditionPath + ".parameter", "no parameter named '" + condition.parameter + "'");
            }
            // The index is known to be non-negative here because Fail does not return, so the cast
            // cannot wrap.
            if (!ModeFits(graph.parameters[static_cast<size_t>(parameter)].type, condition.mode)) {
                check.Fail(conditionPath + ".mode",
                           "does not fit the type of parameter '" + condition.parameter + "'");
            }
            // The threshold must be finite for every mode, including If and IfNot.
            check.Finite(conditionPath + ".threshold", condition.threshold);
            graph.conditions.push_back(
                {static_cast<uint32_t>(parameter), condition.mode, condition.threshold});
        }
        graph.transitions.push_back(transition);
    }
}

// The coordinate that a ".x", ".y", ".z" or ".w" ending names, or -1.
int32_t Coordinate(std::string_view ending) {
    // The ending is compared whole, with its dot. For a property such as "a.x.y" the caller passes
    // ".x.y", which matches nothing and gives -1.
    const std::string_view names[] = {".x", ".y", ".z", ".w"};
    for (int32_t i = 0; i < 4; ++i) {
        if (ending == names[i]) {
            return i;
        }
    }
    return -1;
}

// How many coordinates a field of that kind offers to a curve. The 0 for other kinds makes every
// member index fail the range test in ResolveCurve.
int32_t CoordinatesOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::Vec2:
        return 2;
    case FieldKind::Vec3:
        return 3;
    case FieldKind::Vec4:
        return 4;
    default:
        return 0;
    }
}

// Resolves what the curve animates: a coordinate of the local position, or a number of a component's field.
AnimatorGraph::Curve ResolveCurve(const Checker& check, const AnimationCurve& authored,
                                  const std::string& at) {
    // The key range stays 0 here; AddCurves fills it once the target has been accepted.
    AnimatorGraph::Curve curve{authored.path, nullptr, nullptr, 0, 0, 0};
    const std::string& property = authored.property;
    const size_t dot = property.find('.');
    const std::string fieldName = property.substr(0, dot);
    // Splits at the first dot: "offset.y" gives the field "offset" and member 1. Both a missing
    // dot and an unknown ending give -1, which is why the tests below also look at `dot`.
    const int32_t member = dot == std::string::npos ? -1 : Coordinate(std::string_view(property).substr(dot));
    if (authored.component.empty()) {
        // A position has three coordinates, so ".w", member 3, is refused along with a bare
        // "localPosition".
        if (fieldName != "localPosition" || member < 0 || member > 2) {
            check.Fail(at + ".property",
                       "without a component, expected \"localPosition.x\", \".y\" or \".z\", "
                       "not \"" +
                           property + "\"");
        }
        curve.member = static_cast<uint32_t>(member);
        return curve;
    }
    // The curve keeps the raw pointers to this type and its field, so the registered type
    // information must live at least as long as the graph.
    const TypeInfo* type = TypeRegistry::Instance().Find(authored.component);
    if (type == nullptr || type->category != TypeCategory::Component) {
        check.Fail(at + ".component", "no component type named '" + authored.component + "'");
    }
    const FieldInfo* field = type->FindField(fieldName);
    if (field == nullptr) {
        check.Fail(at + ".property", authored.component + " has no field '" + fieldName + "'");
    }
    // Exactly one of the two forms can hold. "speed.x" on a float field fails both, because of the
    // dot and because a float has 0 coordinates; a vector field without an ending fails because
    // member is -1.
    const bool plainFloat = field->kind == FieldKind::Float && dot == std::string::npos;
    const bool vectorMember = member >= 0 && member < CoordinatesOf(field->kind);
    if (!plainFloat && !vectorMember) {
        check.Fail(at + ".property",
                   "expected a float field or one coordinate of a vector field, not \"" + property + "\"");
    }
    curve.component = type;
    curve.field = field;
    curve.member = plainFloat ? 0u : static_cast<uint32_t>(member);
    return curve;
}

// Appends the state's curves in authored order, each with its own run of keys. The caller must
// have recorded the size of the curves array as the state's first curve before this call.
void AddCurves(AnimatorGraph& graph, const Checker& check, const AnimatorState& state,
               const std::string& path) {
    for (size_t c = 0; c < state.curves.size(); ++c) {
        const AnimationCurve& authored = state.curves[c];
        const std::string at = Index(path, c);
        AnimatorGraph::Curve curve = ResolveCurve(check, authored, at);
        // Sample reads the first and the last key without checking the count, and a count of 0
        // would make it step before the start of the run.
        if (authored.keys.empty()) {
            check.Fail(at + ".keys", "a curve needs at least one key");
        }
        // Kept as an index, not a pointer or iterator, because the pushes below may reallocate the
        // keys.
        curve.firstKey = static_cast<uint32_t>(graph.keys.size());
        curve.keyCount = static_cast<uint32_t>(authored.keys.size());
        for (size_t k = 0; k < authored.keys.size(); ++k) {
            const CurveKey& key = authored.keys[k];
            const std::string keyPath = Index(at + ".keys", k);
            check.Finite(keyPath + ".time", key.time);
            check.Finite(keyPath + ".value", key.value);
            // Both ends are allowed: in a clip of length 2, keys at 0 and at 2 pass.
            if (key.time < 0.0f || key.time > state.length) {
                check.Fail(keyPath + ".time", "must lie within the clip (0 to its length)");
            }
            graph.keys.push_back(key);
        }
        // Only the tail that belongs to this curve is sorted, so the keys of earlier curves stay
        // in place. The sort is stable: two keys at the same time form a jump, and their authored
        // order decides which value comes before it and which after.
        std::stable_sort(graph.keys.begin() + curve.firstKey, graph.keys.end(),
                         [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
        graph.curves.push_back(std::move(curve));
    }
}

} // namespace

// Interpolates linearly between the two keys around `time` and holds the end values outside them.
// It needs at least one key and keys sorted by time, both ensured by AddCurves. With keys (0, 0)
// and (2, 10), time 0.5 lies 0.25 along the span and gives 2.5.
float AnimatorGraph::Sample(const Curve& curve, float time) const {
    const CurveKey* first = keys.data() + curve.firstKey;
    const CurveKey* last = first + curve.keyCount - 1;
    if (time <= first->time) {
        return first->value;
    }
    if (time >= last->time) {
        return last->value;
    }
    // Finds the first key later than `time`. The last key is left out of the search but is the
    // result when no earlier one qualifies, which is right because it is known to be later. The
    // first key is known to be earlier, so `next - 1` stays inside the curve. At a jump between
    // the ends, the search passes all keys of equal time, so the value after the jump applies from
    // that moment.
    const CurveKey* next =
        std::upper_bound(first, last, time, [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey* previous = next - 1;
    const float span = next->time - previous->time;
    const float along = span > 0.0f ? (time - previous->time) / span : 1.0f;
    return previous->value + (next->value - previous->value) * along;
}

// Binary search by hash alone; the 0 paired with it is only there to form an entry and is not
// compared.
int32_t AnimatorGraph::FindParameter(int32_t hash) const {
    const auto found = std::lower_bound(byHash_.begin(), byHash_.end(), std::make_pair(hash, 0u),
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
    // The search stops at the first entry not below the hash, which may belong to another hash or
    // be the end, so both are tested.
    return found != byHash_.end() && found->first == hash ? static_cast<int32_t>(found->second) : -1;
}

// Parameters must come before layers, because speed parameters and conditions are resolved against
// them. The caller receives the graph only when every check has passed, and then as const, so
// sharing it needs no copies.
std::shared_ptr<const AnimatorGraph> AnimatorGraph::Build(const AnimatorController& controller) {
    const Checker check(controller);
    auto graph = std::make_shared<AnimatorGraph>();
    graph->controllerName_ = controller.GetName();

    for (size_t p = 0; p < controller.parameters.size(); ++p) {
        const AnimatorParameter& authored = controller.parameters[p];
        const std::string at = Index("parameters", p);
        if (!KnownType(authored.type)) {
            check.Fail(at + ".type",
                       "unknown parameter type " + std::to_string(static_cast<int32_t>(authored.type)));
        }
        check.Finite(at + ".defaultFloat", authored.defaultFloat);
        const int32_t hash = Animator::StringToHash(authored.name);
        // Uniqueness is tested on the hash, since that is the only lookup key. Two different names
        // with equal hashes are therefore refused as well, and the message gives both.
        if (const int32_t other = graph->FindParameter(hash); other >= 0) {
            check.Fail(at + ".name", "'" + authored.name + "' is already used by '" +
                                         graph->parameters[static_cast<size_t>(other)].name + "'");
        }
        // A trigger matches none of the branches and keeps the zeros, so it starts unset.
        Value initial;
        if (authored.type == AnimatorParameterType::Float) {
            initial.f = authored.defaultFloat;
        } else if (authored.type == AnimatorParameterType::Int) {
            initial.i = authored.defaultInt;
        } else if (authored.type == AnimatorParameterType::Bool) {
            initial.i = authored.defaultBool ? 1 : 0;
        }
        graph->parameters.push_back({authored.name, hash, authored.type});
        graph->initialValues.push_back(initial);
        const auto entry = std::make_pair(hash, static_cast<uint32_t>(p));
        // Inserted in sorted place at once, because the duplicate check of the next parameter
        // already searches this list. Hashes 7, 3 and 5 in that order end as (3, 1), (5, 2), (7,
        // 0).
        graph->byHash_.insert(std::upper_bound(graph->byHash_.begin(), graph->byHash_.end(), entry), entry);
    }

    for (size_t l = 0; l < controller.layers.size(); ++l) {
        const AnimatorLayer& authoredLayer = controller.layers[l];
        const std::string layerPath = Index("layers", l);
        // An empty layer would leave the default state, which falls back to the first one,
        // pointing at a state that is not its own.
        if (authoredLayer.states.empty()) {
            check.Fail(layerPath + ".states", "a layer needs at least one state");
        }
        // The trailing zeros are the default state and the any-state range, set further down. With
        // layers of 3 and 2 states, the first states are 0 and 3.
        Layer layer{authoredLayer.name,
                    static_cast<uint32_t>(graph->states.size()),
                    static_cast<uint32_t>(authoredLayer.states.size()),
                    0,
                    0,
                    0};
        for (size_t s = 0; s < authoredLayer.states.size(); ++s) {
            const AnimatorState& authored = authoredLayer.states[s];
            const std::string at = Index(layerPath + ".states", s);
            // Only the `s` states of this layer added so far are searched; the current one is not
            // in the graph yet and so cannot match itself.
            if (FindState(*graph, layer.firstState, static_cast<uint32_t>(s), authored.name) >= 0) {
                check.Fail(at + ".name", "the layer already has a state named '" + authored.name + "'");
            }
            check.Finite(at + ".length", authored.length);
            if (authored.length <= 0.0f) {
                check.Fail(at + ".length", "must be greater than 0");
            }
            check.Finite(at + ".speed", authored.speed);
            // A speed of 0 is accepted, unlike a length of 0.
            if (authored.speed < 0.0f) {
                check.Fail(at + ".speed", "must not be negative");
            }
            int32_t speedParameter = -1;
            if (!authored.speedParameter.empty()) {
                speedParameter = graph->FindParameter(Animator::StringToHash(authored.speedParameter));
                // An int parameter of that name is refused too, with the same message as a missing
                // one.
                if (speedParameter < 0 || graph->parameters[static_cast<size_t>(speedParameter)].type !=
                                              AnimatorParameterType::Float) {
                    check.Fail(at + ".speedParameter",
                               "no float parameter named '" + authored.speedParameter + "'");
                }
            }
            // The event and curve ranges start at the current array sizes, so this must come
            // before anything is appended below. The two zeros are the transition range, filled by
            // the second loop.
            State state{authored.name,
                        Animator::StringToHash(authored.name),
                        authored.length,
                        authored.speed,
                        speedParameter,
                        authored.loop,
                        0,
                        0,
                        static_cast<uint32_t>(graph->events.size()),
                        static_cast<uint32_t>(authored.events.size()),
                        static_cast<uint32_t>(graph->curves.size()),
                        static_cast<uint32_t>(authored.curves.size())};
            for (size_t e = 0; e < authored.events.size(); ++e) {
                const ClipEvent& event = authored.events[e];
                const std::string eventPath = Index(at + ".events", e);
                check.Finite(eventPath + ".time", event.time);
                if (event.time < 0.0f || event.time > authored.length) {
                    check.Fail(eventPath + ".time", "must lie within the clip (0 to its length)");
                }
                check.Finite(eventPath + ".floatParameter", event.floatParameter);
                if (event.operation.empty()) {
                    check.Fail(eventPath + ".operation", "names no operation");
                }
                graph->events.push_back(event);
            }
            // Sorts this state's events only; events at the same time keep their authored order.
            std::stable_sort(graph->events.begin() + state.firstEvent, graph->events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
            AddCurves(*graph, check, authored, at + ".curves");
            graph->states.push_back(std::move(state));
        }
        // States first, so that transitions can name any state of the layer.
        for (size_t s = 0; s < authoredLayer.states.size(); ++s) {
            // The reference stays valid through AddTransitions, which grows the transitions and
            // conditions but not the states.
            State& state = graph->states[layer.firstState + s];
            state.firstTransition = static_cast<uint32_t>(graph->transitions.size());
            state.transitionCount = static_cast<uint32_t>(authoredLayer.states[s].transitions.size());
            AddTransitions(*graph, check, layer, authoredLayer.states[s].transitions,
                           Index(layerPath + ".states", s) + ".transitions");
        }
        // Noted after the loop, so the any-state transitions follow those of all the layer's
        // states as a run of their own.
        layer.firstAnyTransition = static_cast<uint32_t>(graph->transitions.size());
        layer.anyTransitionCount = static_cast<uint32_t>(authoredLayer.anyStateTransitions.size());
        AddTransitions(*graph, check, layer, authoredLayer.anyStateTransitions,
                       layerPath + ".anyStateTransitions");
        if (authoredLayer.defaultState.empty()) {
            layer.defaultState = layer.firstState;
        } else {
            const int32_t found =
                FindState(*graph, layer.firstState, layer.stateCount, authoredLayer.defaultState);
            if (found < 0) {
                check.Fail(layerPath + ".defaultState",
                           "no state named '" + authoredLayer.defaultState + "'");
            }
            layer.defaultState = static_cast<uint32_t>(found);
        }
        // Moved only now, because the calls above still read the layer's name and state range.
        graph->layers.push_back(std::move(layer));
    }
    return graph;
}

} // namespace engine
