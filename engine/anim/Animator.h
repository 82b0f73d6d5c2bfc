#pragma once
// Runs an animator controller for one object: its parameter values, the current state of each layer, the
// transitions, the clip events and the curves of the current states, written to their targets after every
// update and at every enable (a curve whose object or component is missing is reported once and skipped). The
// animator system advances every enabled animator once a frame, after the per-frame calls and task
// continuations.
//
// Disabling the animator (or its object) puts it back to the controller's defaults: every layer in its
// default state at its beginning, every parameter at its default, no trigger set. Values set while it is
// disabled are kept for the next enable. So a pooled object that is switched off and on again, such as a
// respawning monster, stands in its default state again.
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/anim/BoundArray.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorSystem;
struct AnimatorStateInfo;

class Animator : public Component {
public:
    Handle<AnimatorController> controller;

    ~Animator() override;

    // The key of a parameter or state name: 32-bit FNV-1a over the name's bytes, the same in every run and
    // on every machine; the empty name has a key too. The game hashes its names with it and the animator
    // looks parameters up by it.
    static constexpr int32_t StringToHash(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int32_t>(hash);
    }

    // A trigger stays set until a transition that tests it is taken (which clears it) or it is reset.
    // A parameter the controller lacks, or one of another type, is reported once in the error log and the
    // call does nothing; reading it gives 0 or false.
    void SetTrigger(std::string_view name);
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int32_t id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int32_t id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int32_t id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int32_t id) const;
    void SetInteger(std::string_view name, int32_t value);
    void SetInteger(int32_t id, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    int32_t GetInteger(int32_t id) const;

    // 0 without a controller.
    int LayerCount() const;
    // The current state of a layer; ArgumentError for a layer the controller does not have.
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;

    // Every layer to its default state, every parameter to its default.
    void Rebind();
    // Advances every layer by that much game time: the state's clock, its clip events, then at most one
    // transition per layer. The animator system calls it; tests and tools may too.
    // [Limit: seconds finite, >= 0; otherwise nothing advances]
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Animator>& type);

private:
    friend class AnimatorSystem;
    struct LayerRun {
        int64_t passes = 0; // completed passes of a looping state
        uint32_t state = 0;
        float time = 0.0f; // seconds into the current pass (looping) or since the state began
    };

    void Bind();
    void EnsureBound();
    float Speed(const AnimatorGraph::State& state) const;
    float Normalized(const LayerRun& run, const AnimatorGraph::State& state) const;
    bool AdvanceClock(LayerRun& run, const AnimatorGraph::State& state, float delta);
    bool FireEvents(LayerRun& run, const AnimatorGraph::State& state, float from, float to, bool inclusive);
    void CallEvent(const ClipEvent& event, const AnimatorGraph::State& state);
    void TryTransitions(LayerRun& run, const AnimatorGraph::Layer& layer, float before, float after);
    bool Holds(const AnimatorGraph::Transition& transition, const AnimatorGraph::State& state, float before,
               float after) const;
    void Take(LayerRun& run, const AnimatorGraph::Transition& transition);
    // Writes the values of the curves of every layer's current state at its time.
    void ApplyCurves();
    void ApplyCurve(uint32_t index, float time);
    // The parameter's index when it exists with that type; otherwise reports it once and gives -1.
    int32_t Resolve(int32_t id, AnimatorParameterType type, std::string_view name) const;
    // The graph to read from: the bound one, or the controller's when not bound yet (defaults only).
    const AnimatorGraph* ReadGraph() const;
    bool IsBound() const { return bound_ == controller && graph_ != nullptr; }
    const AnimatorGraph::Value* Values() const;
    AnimatorGraph::Value Read(int32_t id, AnimatorParameterType type, std::string_view name) const;
    void Write(int32_t id, AnimatorParameterType type, std::string_view name, AnimatorGraph::Value value);
    void Report(int32_t id, const std::string& problem) const;

    Handle<AnimatorController> bound_; // the controller the run-time state below belongs to
    std::shared_ptr<const AnimatorGraph> graph_;
    // Inside the animator for the controllers of a crowd (one layer, a few parameters), which it reads
    // every frame.
    BoundArray<AnimatorGraph::Value, 4> values_;
    BoundArray<LayerRun, 1> layers_;
    uint64_t epoch_ = 0; // grows at every rebind, so an update in progress can tell it was overtaken
    AnimatorSystem* system_ = nullptr;
    size_t systemIndex_ = 0;
    mutable std::vector<int32_t> reported_; // parameters already complained about
    // What each curve of the graph writes to, found at its first use after a bind.
    struct CurveTarget {
        bool resolved = false;
        Handle<Transform> transform;
        Handle<Component> component; // for curves on a component's field
    };
    std::vector<CurveTarget> curveTargets_;
};

struct AnimatorStateInfo {
    int32_t nameHash = 0;
    float length = 0.0f;         // seconds of one pass at the state's current speed (the clip's length at 0)
    float normalizedTime = 0.0f; // passes since the state began: 0.5 is the middle of the first pass
    float speed = 0.0f; // the state's speed times its speed parameter; a negative or undefined one is 0
    bool loop = false;

    bool IsName(std::string_view name) const { return nameHash == Animator::StringToHash(name); }
};

} // namespace engine
