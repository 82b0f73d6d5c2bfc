/*
 * Runs a controller's state machine on one scene object. Binding takes a shared hold on the
 * controller's graph, whose states, transitions, conditions, events and curves are reached by
 * first index and count, and sets up the parameter values and one run per layer. Advance then
 * moves each layer's clock, calling clip events on the way, and tries that layer's transitions;
 * once the layers are done, the curves are written to the scene. An event's receiver may rebind
 * the animator in the middle of this, so every bind raises epoch_, and an update that sees it
 * change stops at once.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/CallGuarded.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A clip much shorter than a frame would otherwise call its events without bound; past this many passes in
// one update the rest are skipped silently.
constexpr int kMaxPassesPerUpdate = 8;

const char* TypeWord(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "unknown";
}

// Calls made by key carry no name, so the message falls back on the number, as in "with key 42".
std::string Describe(int32_t id, std::string_view name) {
    return name.empty() ? "with key " + std::to_string(id) : "'" + std::string(name) + "'";
}

// Bools and triggers are kept in the integer half of a value, as 1 or 0.
AnimatorGraph::Value Flag(bool value) {
    return {0.0f, value ? 1 : 0};
}

// Hands the operation a pointer to the event field that fits its argument kind. The pointer leads
// into the event or to a local, so a receiver must not keep it after the call.
void CallOperation(const OperationInfo& operation, Component& target, const ClipEvent& event) {
    switch (operation.argument) {
    case ArgumentKind::None:
        operation.call(target, nullptr);
        return;
    case ArgumentKind::Bool: {
        // An event has no bool of its own; its integer stands in, and any value but 0 counts as
        // true.
        const bool flag = event.intParameter != 0;
        operation.call(target, &flag);
        return;
    }
    case ArgumentKind::Int32:
        operation.call(target, &event.intParameter);
        return;
    case ArgumentKind::Float:
        operation.call(target, &event.floatParameter);
        return;
    case ArgumentKind::String:
        operation.call(target, &event.stringParameter);
        return;
    case ArgumentKind::Object:
    case ArgumentKind::Record:
        break;
    }
    throw ArgumentError("operation '" + operation.name + "' takes an argument that a clip event cannot pass");
}

} // namespace

Animator::~Animator() {
    if (system_ != nullptr) {
        system_->Remove(*this);
    }
}

// ---------------------------------------------------------------- binding

void Animator::Bind() {
    // Raised here as well as in Rebind, because a bind to no controller does not reach Rebind and
    // must still stop an update in progress.
    ++epoch_;
    // Recorded even when the controller is empty, so that EnsureBound does not bind again on every
    // call.
    bound_ = controller;
    graph_.reset();
    values_.Resize(0);
    layers_.Resize(0);
    reported_.clear();
    curveTargets_.clear();
    if (const AnimatorController* source = controller.Get()) {
        graph_ = source->Graph();
        // Runs parallel to the graph's curves: one index serves both. The targets are looked up
        // later, when a curve is first applied.
        curveTargets_.resize(graph_->curves.size());
        Rebind();
    }
}

// The controller field can be assigned without any call to this class, so the change is noticed
// here, by comparison. Code that changes run state has to come through here first.
void Animator::EnsureBound() {
    if (!(bound_ == controller)) {
        Bind();
    }
}

// Puts the parameters back to their initial values and each layer into its default state, keeping
// the graph, the curve targets already found and the list of reported problems.
void Animator::Rebind() {
    ++epoch_;
    if (graph_ == nullptr) {
        return;
    }
    values_.Assign(graph_->initialValues.data(), graph_->initialValues.size());
    layers_.Resize(graph_->layers.size());
    for (size_t l = 0; l < layers_.Size(); ++l) {
        layers_[l].state = graph_->layers[l].defaultState;
    }
}

// Const readers cannot bind, so after a change of controller they look straight into the new
// controller's graph. The plain pointer does not keep the graph alive.
const AnimatorGraph* Animator::ReadGraph() const {
    if (bound_ == controller) {
        return graph_.get();
    }
    const AnimatorController* source = controller.Get();
    return source == nullptr ? nullptr : source->Graph().get();
}

// Before a bind this gives the initial values, which are what the bind would set. Callers must
// already know that there is a graph, as the fallback does not check.
const AnimatorGraph::Value* Animator::Values() const {
    return IsBound() ? values_.Data() : ReadGraph()->initialValues.data();
}

void Animator::Awake() {
    EnsureBound();
}

void Animator::OnEnable() {
    GetObject().GetRuntime().GetSystem<AnimatorSystem>().Add(*this);
    // So that an object switched on shows its clip's start before its first update, not where the last
    // run left it.
    EnsureBound();
    ApplyCurves();
}

void Animator::OnDisable() {
    if (system_ != nullptr) {
        system_->Remove(*this);
    }
    // Besides resetting the run, this raises epoch_, so a clip event that leads to this animator
    // being disabled also ends the update that called it.
    Rebind();
}

// ---------------------------------------------------------------- parameters

void Animator::Report(int32_t id, const std::string& problem) const {
    // One message for each parameter key until the next Bind, whatever the problem; a script that
    // sets a missing parameter every frame would otherwise flood the log.
    if (std::find(reported_.begin(), reported_.end(), id) != reported_.end()) {
        return;
    }
    reported_.push_back(id);
    Log::Error("Animator on '" + GetObject().GetName() + "': " + problem);
}

// Turns a key into an index into the values, or reports the problem and gives -1. The types must
// match exactly: SetBool on a trigger is refused, not converted.
int32_t Animator::Resolve(int32_t id, AnimatorParameterType type, std::string_view name) const {
    const AnimatorGraph* graph = ReadGraph();
    if (graph == nullptr) {
        Report(id, "no usable controller, so parameter " + Describe(id, name) + " is ignored");
        return -1;
    }
    const int32_t index = graph->FindParameter(id);
    if (index < 0) {
        Report(id, "controller '" + graph->ControllerName() + "' has no parameter " + Describe(id, name));
        return -1;
    }
    const AnimatorParameterType actual = graph->parameters[static_cast<size_t>(index)].type;
    if (actual != type) {
        Report(id, "parameter '" + graph->parameters[static_cast<size_t>(index)].name + "' is a " +
                       TypeWord(actual) + ", not a " + TypeWord(type));
        return -1;
    }
    return index;
}

AnimatorGraph::Value Animator::Read(int32_t id, AnimatorParameterType type, std::string_view name) const {
    const int32_t index = Resolve(id, type, name);
    // A failed lookup reads as a default value instead of throwing.
    return index < 0 ? AnimatorGraph::Value{} : Values()[index];
}

void Animator::Write(int32_t id, AnimatorParameterType type, std::string_view name,
                     AnimatorGraph::Value value) {
    // Binding must come before the write: a later bind would put the initial values over it, and
    // the index has to belong to the graph that values_ was sized for.
    EnsureBound();
    const int32_t index = Resolve(id, type, name);
    if (index >= 0) {
        values_[static_cast<size_t>(index)] = value;
    }
}

// The trigger stays set across updates until a transition with a condition on it is taken, or
// until it is reset. The overloads by name hash it to the same key that the overloads by id take
// directly.
void Animator::SetTrigger(std::string_view name) {
    Write(StringToHash(name), AnimatorParameterType::Trigger, name, Flag(true));
}
void Animator::SetTrigger(int32_t id) {
    Write(id, AnimatorParameterType::Trigger, {}, Flag(true));
}
void Animator::ResetTrigger(std::string_view name) {
    Write(StringToHash(name), AnimatorParameterType::Trigger, name, Flag(false));
}
void Animator::ResetTrigger(int32_t id) {
    Write(id, AnimatorParameterType::Trigger, {}, Flag(false));
}
void Animator::SetBool(std::string_view name, bool value) {
    Write(StringToHash(name), AnimatorParameterType::Bool, name, Flag(value));
}
void Animator::SetBool(int32_t id, bool value) {
    Write(id, AnimatorParameterType::Bool, {}, Flag(value));
}
bool Animator::GetBool(std::string_view name) const {
    return Read(StringToHash(name), AnimatorParameterType::Bool, name).i != 0;
}
bool Animator::GetBool(int32_t id) const {
    return Read(id, AnimatorParameterType::Bool, {}).i != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    Write(StringToHash(name), AnimatorParameterType::Float, name, {value, 0});
}
void Animator::SetFloat(int32_t id, float value) {
    Write(id, AnimatorParameterType::Float, {}, {value, 0});
}
float Animator::GetFloat(std::string_view name) const {
    return Read(StringToHash(name), AnimatorParameterType::Float, name).f;
}
float Animator::GetFloat(int32_t id) const {
    return Read(id, AnimatorParameterType::Float, {}).f;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
    Write(StringToHash(name), AnimatorParameterType::Int, name, {0.0f, value});
}
void Animator::SetInteger(int32_t id, int32_t value) {
    Write(id, AnimatorParameterType::Int, {}, {0.0f, value});
}
int32_t Animator::GetInteger(std::string_view name) const {
    return Read(StringToHash(name), AnimatorParameterType::Int, name).i;
}
int32_t Animator::GetInteger(int32_t id) const {
    return Read(id, AnimatorParameterType::Int, {}).i;
}

// ---------------------------------------------------------------- states

int Animator::LayerCount() const {
    const AnimatorGraph* graph = ReadGraph();
    return graph == nullptr ? 0 : static_cast<int>(graph->layers.size());
}

float Animator::Speed(const AnimatorGraph::State& state) const {
    float speed = state.speed;
    // A negative index means that the state has no speed parameter. Otherwise the two multiply: a
    // state speed of 1.5 with a parameter of 2 plays at 3.
    if (state.speedParameter >= 0) {
        speed *= Values()[state.speedParameter].f;
    }
    // A negative or undefined multiplier holds the clip still rather than running it backwards.
    return std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
}

// Whole passes plus the part of the current one: 3 passes and 0.5 s into a 2 s clip give 3.25. A
// state that does not loop goes past 1 once its clip has ended. The division needs a length other
// than zero.
float Animator::Normalized(const LayerRun& run, const AnimatorGraph::State& state) const {
    return static_cast<float>(static_cast<double>(run.passes) + static_cast<double>(run.time) / state.length);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    const int count = LayerCount();
    if (layer < 0 || layer >= count) {
        throw ArgumentError("Animator on '" + GetObject().GetName() + "' has no layer " +
                            std::to_string(layer) + " (its controller has " + std::to_string(count) + ")");
    }
    const AnimatorGraph& graph = *ReadGraph();
    // Before a bind the answer is the default state at its start.
    const LayerRun run = IsBound() ? layers_[static_cast<size_t>(layer)]
                                   : LayerRun{0, graph.layers[static_cast<size_t>(layer)].defaultState, 0.0f};
    const AnimatorGraph::State& state = graph.states[run.state];
    const float speed = Speed(state);
    AnimatorStateInfo info;
    info.nameHash = state.nameHash;
    // The length in seconds as played: a 2 s clip at speed 4 lasts 0.5 s. A clip held still keeps
    // its own length, which avoids dividing by zero.
    info.length = speed > 0.0f ? state.length / speed : state.length;
    info.normalizedTime = Normalized(run, state);
    info.speed = speed;
    info.loop = state.loop;
    return info;
}

// ---------------------------------------------------------------- the update

void Animator::Advance(float seconds) {
    EnsureBound();
    if (graph_ == nullptr) {
        return;
    }
    // Only a clip event can rebind this animator and drop the graph; the events hold it while they run, and
    // nothing here reads it once a rebind has overtaken the update.
    const AnimatorGraph& graph = *graph_;
    // A negative or undefined step counts as zero, and the update still goes on: transitions are
    // tried, so a parameter set since the last update can change the state without time passing.
    const float delta = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    for (size_t l = 0; l < graph.layers.size(); ++l) {
        // A reference into layers_, which a rebind resizes; after AdvanceClock returns false it
        // must not be used again.
        LayerRun& run = layers_[l];
        const AnimatorGraph::State& state = graph.states[run.state];
        const float before = Normalized(run, state);
        if (!AdvanceClock(run, state, delta * Speed(state))) {
            return; // overtaken by a rebind inside a clip event
        }
        // At most one transition is taken per layer and update. The new state starts at time 0,
        // and its clock first moves in the next update.
        TryTransitions(run, graph.layers[l], before, Normalized(run, state));
    }
    // Applied after the transitions, so a state entered in this update already shows its first
    // frame.
    ApplyCurves();
}

// Moves one layer's time on by delta, firing the events it passes. False means that a receiver
// rebound the animator, and the caller must then leave run and state alone.
bool Animator::AdvanceClock(LayerRun& run, const AnimatorGraph::State& state, float delta) {
    if (delta <= 0.0f) {
        return true;
    }
    const float length = state.length;
    if (!state.loop) {
        const float start = run.time;
        const float end = start + delta;
        // The clock runs on past the clip's end, so later exit times can still be reached, but
        // events stop there. With length 1, time 0.9 and delta 0.2, events from 0.9 up to and
        // including 1 fire and the time becomes 1.1; the next update fires none.
        if (start < length && !FireEvents(run, state, start, std::min(end, length), end >= length)) {
            return false;
        }
        run.time = end;
        return true;
    }
    float start = run.time;
    float remaining = delta;
    // Each turn plays to the clip's end and carries the rest over. With length 1, time 0.75 and
    // delta 1.5, events fire over 0.75 to 1, then 0 to 1, then 0 to 0.25, leaving two more passes
    // and time 0.25.
    for (int pass = 0;; ++pass) {
        const float end = start + remaining;
        if (end < length) {
            if (!FireEvents(run, state, start, end, false)) {
                return false;
            }
            run.time = end;
            return true;
        }
        if (pass == kMaxPassesPerUpdate) {
            // Bounded, so that an absurd speed cannot overflow the count.
            run.passes +=
                static_cast<int64_t>(std::min(std::floor(static_cast<double>(end) / length), 1.0e15));
            run.time = std::fmod(end, length);
            return true;
        }
        if (!FireEvents(run, state, start, length, true)) {
            return false;
        }
        ++run.passes;
        run.time = 0.0f;
        remaining = end - length;
        start = 0.0f;
    }
}

// The range takes in its start but leaves out its end unless inclusive is set, so an event on the
// border of two updates fires once: at 0.5 it is passed over by 0.4 to 0.5 and called by 0.5 to
// 0.6. A clip's last pass to its end is inclusive, as no later range starts there.
bool Animator::FireEvents(LayerRun& run, const AnimatorGraph::State& state, float from, float to,
                          bool inclusive) {
    const uint64_t epoch = epoch_;
    // A receiver may rebind this animator to another controller: the graph that the state and its events
    // belong to is held until the calls are over.
    std::shared_ptr<const AnimatorGraph> held;
    for (uint32_t i = 0; i < state.eventCount; ++i) {
        const ClipEvent& event = graph_->events[state.firstEvent + i];
        if (event.time < from) {
            continue;
        }
        if (event.time > to || (event.time == to && !inclusive)) {
            // Stopping here relies on a state's events being in order of time.
            break;
        }
        if (held == nullptr) {
            held = graph_;
        }
        run.time = event.time; // what the receiver reads as the state's time
        CallEvent(event, state);
        // After a rebind, run may refer to storage that has changed, and graph_ may be another
        // graph or none, so nothing more is read.
        if (epoch_ != epoch) {
            return false;
        }
    }
    return true;
}

// Offers the event to every active component on the object whose registered type has the
// operation; the first match does not end the search.
void Animator::CallEvent(const ClipEvent& event, const AnimatorGraph::State& state) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    const SceneObject& object = GetObject();
    // Components added by a receiver wait for the next event; none is removed before the frame ends.
    const size_t count = object.Components().size();
    bool received = false;
    for (size_t i = 0; i < count; ++i) {
        // Looked up afresh each time, because a receiver that adds a component may move the list.
        Component& target = *object.Components()[i];
        if (!target.IsActiveAndEnabled()) {
            continue;
        }
        const TypeInfo* type = registry.TypeOf(target);
        const OperationInfo* operation = type == nullptr ? nullptr : type->FindOperation(event.operation);
        if (operation == nullptr) {
            continue;
        }
        // Set before the call, so a receiver that fails still counts as one and the message below
        // stays away.
        received = true;
        CallGuarded([&] { CallOperation(*operation, target, event); });
    }
    if (!received) {
        Log::Error("Clip event '" + event.operation + "' of state '" + state.name + "' on '" +
                   object.GetName() + "' has no receiver");
    }
}

bool Animator::Holds(const AnimatorGraph::Transition& transition, const AnimatorGraph::State& state,
                     float before, float after) const {
    if (transition.hasExitTime) {
        // With exit time 0.75 in a loop, going from 2.7 to 2.8 raises the floor from 1 to 2 and
        // counts as reached; 2.8 to 2.9 does not. The conditions are thus looked at only in the
        // update that crosses the moment, and one that comes true later waits for the next pass.
        const float exitTime = transition.exitTime;
        // In a looping state an exit time within a pass comes round once a pass; any other is a moment
        // after which the transition stays open.
        const bool reached = state.loop && exitTime < 1.0f
                                 ? std::floor(after - exitTime) > std::floor(before - exitTime)
                                 : after >= exitTime;
        if (!reached) {
            return false;
        }
    }
    // Every condition has to hold. With none, the exit time alone decides, and without that either
    // the transition is open at once.
    for (uint32_t c = 0; c < transition.conditionCount; ++c) {
        const AnimatorGraph::Condition& condition = graph_->conditions[transition.firstCondition + c];
        const AnimatorGraph::Value value = values_[condition.parameter];
        const bool isFloat = graph_->parameters[condition.parameter].type == AnimatorParameterType::Float;
        // A double holds every 32-bit integer exactly, while a float starts to round them above
        // 16777216.
        const double number = isFloat ? static_cast<double>(value.f) : static_cast<double>(value.i);
        const double threshold = condition.threshold;
        bool holds = false;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            holds = value.i != 0;
            break;
        case AnimatorConditionMode::IfNot:
            holds = value.i == 0;
            break;
        case AnimatorConditionMode::Greater:
            holds = number > threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = number < threshold;
            break;
        case AnimatorConditionMode::Equals:
            holds = number == threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            holds = number != threshold;
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Animator::Take(LayerRun& run, const AnimatorGraph::Transition& transition) {
    for (uint32_t c = 0; c < transition.conditionCount; ++c) {
        const uint32_t parameter = graph_->conditions[transition.firstCondition + c].parameter;
        // Clears just the triggers that this transition tests; others stay set. The values are
        // shared by the layers, so a later layer no longer sees a trigger used up here.
        if (graph_->parameters[parameter].type == AnimatorParameterType::Trigger) {
            values_[parameter].i = 0;
        }
    }
    run = LayerRun{0, transition.destination, 0.0f};
}

void Animator::TryTransitions(LayerRun& run, const AnimatorGraph::Layer& layer, float before, float after) {
    const AnimatorGraph::State& state = graph_->states[run.state];
    // Transitions from any state go before the state's own, and within each list the first that
    // holds wins, so their order in the graph is their priority.
    for (uint32_t t = 0; t < layer.anyTransitionCount; ++t) {
        const AnimatorGraph::Transition& transition = graph_->transitions[layer.firstAnyTransition + t];
        // Without this check, an any-state transition whose condition stays true would restart its
        // own state on every update.
        if ((transition.destination != run.state || transition.canTransitionToSelf) &&
            Holds(transition, state, before, after)) {
            Take(run, transition);
            return;
        }
    }
    for (uint32_t t = 0; t < state.transitionCount; ++t) {
        const AnimatorGraph::Transition& transition = graph_->transitions[state.firstTransition + t];
        if (Holds(transition, state, before, after)) {
            Take(run, transition);
            return;
        }
    }
}

// ---------------------------------------------------------------- curves

namespace {

// The object at a path of child names ("Body/Hand") below the animated object; itself for the empty path.
SceneObject* FindByPath(SceneObject& root, const std::string& path) {
    Transform* at = &root.GetTransform();
    size_t begin = 0;
    while (at != nullptr && begin < path.size()) {
        // A missing slash gives the rest of the path. For "Body/Hand" the parts end at 4 and 9,
        // and begin then becomes 10, past the size, which ends the loop.
        const size_t end = std::min(path.find('/', begin), path.size());
        at = at->Find(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return at == nullptr ? nullptr : &at->GetObject();
}

Component* FindComponentOfType(const SceneObject& object, const TypeInfo& type) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& component : object.Components()) {
        const TypeInfo* actual = registry.TypeOf(*component);
        // Accepts derived types too and takes the first match in component order.
        if (actual != nullptr && actual->IsA(type)) {
            return component.get();
        }
    }
    return nullptr;
}

} // namespace

void Animator::ApplyCurves() {
    // A receiver may have assigned another controller that is not bound yet; the layers then still
    // describe the old one, and nothing is written.
    if (graph_ == nullptr || !IsBound()) {
        return;
    }
    // Layers write in order, so where two animate the same value the later one wins.
    for (const LayerRun& run : layers_) {
        const AnimatorGraph::State& state = graph_->states[run.state];
        // A clip that has ended holds its last frame.
        const float time = state.loop ? run.time : std::min(run.time, state.length);
        for (uint32_t c = 0; c < state.curveCount; ++c) {
            ApplyCurve(state.firstCurve + c, time);
        }
    }
}

void Animator::ApplyCurve(uint32_t index, float time) {
    const AnimatorGraph::Curve& curve = graph_->curves[index];
    CurveTarget& target = curveTargets_[index];
    if (!target.resolved) {
        // Marked before the search, so a failed one is logged once and not repeated. An object
        // added at that path afterwards is found only after the next Bind.
        target.resolved = true;
        SceneObject* object = FindByPath(GetObject(), curve.path);
        // A curve without a component type drives the local position of the object's transform.
        if (object != nullptr && curve.component == nullptr) {
            target.transform = &object->GetTransform();
        } else if (object != nullptr) {
            target.component = FindComponentOfType(*object, *curve.component);
        }
        if (target.transform.Get() == nullptr && target.component.Get() == nullptr) {
            Log::Error("Animator on '" + GetObject().GetName() + "': a curve of controller '" +
                       graph_->ControllerName() + "' animates " +
                       (object == nullptr
                            ? "no object at path '" + curve.path + "'"
                            : "no " + curve.component->name + " on '" + object->GetName() + "'") +
                       "; it is skipped");
        }
    }
    const float value = graph_->Sample(curve, time);
    if (Transform* transform = target.transform.Get()) {
        glm::vec3 position = transform->GetLocalPosition();
        // The member is the axis, 0 to 2. The position is read back first, so that the axes
        // without a curve keep what they have.
        position[static_cast<int>(curve.member)] = value;
        transform->SetLocalPosition(position);
    } else if (Component* component = target.component.Get()) {
        Object* owner = component;
        // The field's address is taken as a run of floats and the member picks one of them, so a
        // curve can drive a single part of a larger field.
        static_cast<float*>(curve.field->address(owner))[curve.member] = value;
    }
}

void Animator::Reflect(TypeBuilder<Animator>& type) {
    // The controller is the one field described to the registry; the rest is run state that Bind
    // builds from it.
    type.Field("controller", &Animator::controller);
}

} // namespace engine
