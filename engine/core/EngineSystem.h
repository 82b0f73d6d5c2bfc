#pragma once
// A service module's hook into the frame loop (physics, navigation, animation, input, drawing). The core
// knows systems only through this interface; each module adds its own to the runtime on first use.
#include <cstdint>
#include <type_traits>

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

// The hooks of a system, as the runtime tells at compile time which of them a system type overrides: a hook
// kept from the base does nothing, so the frame does not call it.
enum class SystemHook : uint8_t { Input, Simulate, AfterSimulate, AfterUpdate, Draw, SceneBuilt };

using SystemHookMask = uint8_t;
inline constexpr SystemHookMask kEverySystemHook = 0b111111;

constexpr SystemHookMask HookBit(SystemHook hook) {
    return static_cast<SystemHookMask>(1u << static_cast<unsigned>(hook));
}

// A hook that cannot be named from here (a private override) counts as overridden.
template <typename T>
constexpr SystemHookMask SystemHooksOf() {
    static_assert(std::is_base_of_v<EngineSystem, T>);
    using Base = EngineSystem;
    SystemHookMask hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnInput), void (Base::*)()>; }) {
        hooks |= HookBit(SystemHook::Input);
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnSimulate), void (Base::*)(float)>; }) {
        hooks |= HookBit(SystemHook::Simulate);
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnAfterSimulate), void (Base::*)()>; }) {
        hooks |= HookBit(SystemHook::AfterSimulate);
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnAfterUpdate), void (Base::*)()>; }) {
        hooks |= HookBit(SystemHook::AfterUpdate);
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnDraw), void (Base::*)()>; }) {
        hooks |= HookBit(SystemHook::Draw);
    }
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnSceneBuilt), void (Base::*)(Scene&)>;
                  }) {
        hooks |= HookBit(SystemHook::SceneBuilt);
    }
    return hooks;
}

} // namespace engine
