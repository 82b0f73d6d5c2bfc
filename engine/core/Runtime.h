#pragma once
// The engine's world: every scene object, the loaded scenes, the clocks, the random generator, the task
// scheduler and the service systems, and the frame loop that drives them in a fixed order.
#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScratchLists.h"
#include "engine/core/StepLists.h"
#include "engine/core/Transform.h"
#include "engine/task/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

struct RuntimeSettings {
    uint64_t seed = 1;
    bool headless = true;
    double headlessFrameSeconds = 1.0 / 60.0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f; // a long stall is not replayed as one huge frame
    std::string dataDirectory;            // empty: the per-user default
};

// A scene of the build list: its name and how to populate it.
struct SceneEntry {
    std::string name;
    std::function<void(Runtime&, Scene&)> build;
};

using SceneLoadedHandler = std::function<void(Scene&, LoadSceneMode)>;

// The clocks of one runtime, as its steps read them.
struct FrameClock {
    int64_t frame = 0;
    int64_t gameTimeNs = 0;
    int64_t realTimeNs = 0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Inline: game code reads the clocks through it in every step.
    static Runtime& Current() {
        if (current_ == nullptr) {
            ThrowNoRuntime();
        }
        return *current_;
    }
    static bool HasCurrent() { return current_ != nullptr; }
    // The running runtime's clocks, copied to one fixed place whenever they change (each frame's start, a new
    // time scale, another runtime starting or stopping), so that a step reads the frame's time in one load
    // instead of through the runtime.
    static const FrameClock& CurrentClock() {
        if (current_ == nullptr) {
            ThrowNoRuntime();
        }
        return currentClock_;
    }
    const RuntimeSettings& Settings() const { return settings_; }

    // ---- frames
    // One frame of the headless length.
    void StepFrame();
    // One frame whose real length was measured by the caller (the window's loop).
    void StepFrame(double unscaledSeconds);
    void StepFrames(int count);
    // Frames until at least this much game time has passed.
    void StepSeconds(double gameSeconds);

    // ---- objects
    // A new active object in the active scene, or under the parent.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame. A destroyed object takes its children and components with it.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void Destroy(SceneObject& object, float delaySeconds);
    void DontDestroyOnLoad(SceneObject& object);

    // While a batch is open, objects that become active wait: when the outermost batch closes every
    // creation step runs, then every enable step (scene loads and clones build inside one).
    void BeginActivationBatch();
    void EndActivationBatch();

    SceneObject* FindObjectByName(const std::string& name) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    // The first live, active and enabled component of the type, in creation order.
    template <typename T>
    T* FindFirstComponent() const {
        for (Component* component : components_) {
            if (!component->pendingDestroy_ && component->IsActiveAndEnabled()) {
                if (T* match = dynamic_cast<T*>(component)) {
                    return match;
                }
            }
        }
        return nullptr;
    }
    template <typename T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* component : components_) {
            if (includeInactive || component->IsActiveAndEnabled()) {
                if (T* match = dynamic_cast<T*>(component)) {
                    out.push_back(match);
                }
            }
        }
    }
    size_t ObjectCount() const { return objects_.size(); }

    // ---- scenes
    void SetBuildList(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& BuildList() const { return buildList_; }
    // Replaces the loaded scenes at the end of this frame; objects kept across loads stay.
    void LoadScene(int buildIndex);
    // Loads at once, outside any frame (start-up and tests).
    void LoadSceneNow(int buildIndex);
    Scene& ActiveScene() const { return *activeScene_; }
    Scene& KeptScene() const { return *keptScene_; }
    int AddSceneLoadedHandler(SceneLoadedHandler handler);
    void RemoveSceneLoadedHandler(int id);

    // ---- time
    float DeltaTime() const { return clock_.deltaTime; }
    float UnscaledDeltaTime() const { return clock_.unscaledDeltaTime; }
    float TimeScale() const { return clock_.timeScale; }
    void SetTimeScale(float scale); // [Limit: finite, >= 0]; ArgumentError otherwise
    double GameTime() const { return NanosToSeconds(clock_.gameTimeNs); }
    double RealTime() const { return NanosToSeconds(clock_.realTimeNs); }
    int64_t FrameCount() const { return clock_.frame; }
    static double NanosToSeconds(int64_t nanos) { return static_cast<double>(nanos) * 1e-9; }
    float FixedDeltaTime() const { return settings_.fixedDeltaTime; }
    bool InFixedStep() const { return inFixedStep_; }

    // ---- application
    Random& GetRandom() { return random_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }
    const std::string& PersistentDataPath() const { return dataDirectory_; }
    void SetPersistentDataPath(std::string path) { dataDirectory_ = std::move(path); }
    Scheduler& GetScheduler() { return scheduler_; }

    // ---- systems
    // The runtime's system of the type, made on first use. Systems run in their declared order
    // (EngineSystem::Order), not in the order they are first asked for.
    template <typename T>
    T& GetSystem() {
        if (T* found = FindSystem<T>()) {
            return *found;
        }
        return static_cast<T&>(AddSystem(std::make_unique<T>(*this), SystemHooksOf<T>()));
    }
    template <typename T>
    T* FindSystem() const {
        for (const SystemEntry& entry : systems_) {
            if (auto* match = dynamic_cast<T*>(entry.system.get())) {
                return match;
            }
        }
        return nullptr;
    }
    // A system added this way is called in every phase (its type is not known here): correct, only slower.
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);

private:
    // ---- engine internals: what the object, its components and its transform tell the runtime
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    void OnComponentAdded(SceneObject& object, Component& component);
    void RefreshActivation(SceneObject& object);
    void SetComponentEnabled(Component& component, bool enabled);
    void OnParentChanged(SceneObject& object, Transform* oldParent);
    Scene& SceneOf(const SceneObject& object) const;

    [[noreturn]] static void ThrowNoRuntime();
    void RunFrame(double unscaledSeconds);
    template <void (Component::*Call)()>
    void RunStep(FrameStep step);
    void RunFixedSteps();
    void RunStarts();
    void EndOfFrame();
    void DestroyPending();
    void PerformSceneLoad(int buildIndex);
    void FreeDestroyed();
    void Activate(std::vector<SceneObject*>& becameActive);
    void Deactivate(SceneObject& root);
    void CollectBecomingActive(SceneObject& object, std::vector<SceneObject*>& out);
    void CallAwakeAndEnable(std::span<Component* const> components);
    void CollectTree(SceneObject& root, std::vector<SceneObject*>& out, bool activeOnly) const;
    void CallEnable(Component& component);
    void QueueStart(Component& component);
    void CallDisable(Component& component);
    // The loop's flag for the component: started, enabled and active in the hierarchy.
    void RefreshRuns(Component& component);
    void RefreshRuns(SceneObject& object);
    void MarkDead(Component& component);
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system, SystemHookMask hooks);
    // The hook of every system that overrides it, in turn, each guarded on its own.
    template <typename Call>
    void EachSystem(SystemHook hook, Call call);
    void SystemsSeeScene(Scene& scene);
    void SetRoot(SceneObject& object, Scene* scene);

    RuntimeSettings settings_;
    Scheduler scheduler_;
    Random random_;
    std::vector<std::unique_ptr<SceneObject>> objects_; // creation order
    std::vector<Component*> components_;                // creation order, transforms left out
    StepLists steps_;
    std::vector<Component*> startQueue_;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<Component*> batchComponents_;
    ScratchLists<SceneObject*> objectScratch_; // the walks' own lists, reused
    ScratchLists<Component*> componentScratch_;
    int batchDepth_ = 0;
    bool anyFreed_ = false;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;
    std::vector<SceneEntry> buildList_;
    int pendingLoad_ = -1;
    struct HandlerEntry {
        int id;
        SceneLoadedHandler handler;
    };
    std::vector<HandlerEntry> sceneLoadedHandlers_;
    int nextHandlerId_ = 1;

    struct SystemEntry {
        std::unique_ptr<EngineSystem> system;
        SystemOrder order;
        SystemHookMask hooks;
        uint64_t pass = 0; // the last pass of EachSystem that called it
    };
    std::vector<SystemEntry> systems_; // in declared order
    SystemHookMask hooksInUse_ = 0;    // every hook some system overrides
    uint64_t systemPass_ = 0;

    // Copies the clocks to where the steps read them, when this is the running runtime.
    void PublishClock() const;

    FrameClock clock_;
    double fixedAccumulator_ = 0.0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = -1;
    std::string dataDirectory_;
    Runtime* previous_;
    inline static Runtime* current_ = nullptr;
    inline static FrameClock currentClock_;
};

// Static access to the running runtime's clocks, as game code reads them.
struct Time {
    static float DeltaTime() { return Runtime::CurrentClock().deltaTime; }
    static float UnscaledDeltaTime() { return Runtime::CurrentClock().unscaledDeltaTime; }
    static float TimeScale() { return Runtime::CurrentClock().timeScale; }
    static void SetTimeScale(float scale) { Runtime::Current().SetTimeScale(scale); }
    static double GameTime() { return Runtime::NanosToSeconds(Runtime::CurrentClock().gameTimeNs); }
    static double RealTime() { return Runtime::NanosToSeconds(Runtime::CurrentClock().realTimeNs); }
    static int64_t FrameCount() { return Runtime::CurrentClock().frame; }
};

// The one shared generator of the running runtime.
inline Random& SharedRandom() {
    return Runtime::Current().GetRandom();
}

} // namespace engine
