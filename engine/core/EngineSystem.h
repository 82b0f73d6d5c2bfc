#pragma once
// A service module's hook into the frame loop (physics, navigation, animation, input, drawing). The core
// knows systems only through this interface; each module adds its own to the runtime on first use.
namespace engine {

class Scene;

// The one order of the systems inside every phase of the frame, first to last, whoever asks for them first.
// Each system declares its place (EngineSystem::Order); systems of one place run in the order they were
// added.
enum class SystemOrder {
    Input,          // devices and the input script are read first: touches, keys, on-screen controls
    Interface,      // canvases laid out just before the view draws them
    Screen,         // the screen's size (no hook)
    InterfaceInput, // follows the screen size that the input has just read
    Assets,         // the asset database (no hook)
    PublisherSdk,   // its readiness calls, first after the per-frame calls
    View,           // cameras and the picture, after the interface's layout
    Animation,      // animators advance and send their clip events
    Navigation,     // builds the mesh when a scene is built; moves the agents after the animators
    Physics,        // adopts the project's settings when a scene is built; steps and dispatches contacts
    Audio,          // mixes the frame's sounds last
    Game,           // the game's own systems
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Its place among the systems in every phase.
    virtual SystemOrder Order() const = 0;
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
