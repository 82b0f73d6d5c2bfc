#pragma once
// A service module's hook into the frame loop (physics, navigation, animation, input, drawing). The core
// knows systems only through this interface; each module adds its own to the runtime on first use.
namespace engine {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of the frame, before the fixed steps.
    virtual void OnInput() {}
    // Inside each fixed step, after the components' physics-step calls.
    virtual void OnSimulate(float fixedDeltaTime) { (void)fixedDeltaTime; }
    // Inside each fixed step, after every system has simulated (contacts are dispatched here).
    virtual void OnAfterSimulate() {}
    // After the per-frame calls and task continuations, before the late calls.
    virtual void OnAfterUpdate() {}
    // After the late calls.
    virtual void OnDraw() {}
    // A new scene's objects exist; their creation and enable steps have not run yet.
    virtual void OnSceneBuilt(Scene& scene) { (void)scene; }
};

} // namespace engine
