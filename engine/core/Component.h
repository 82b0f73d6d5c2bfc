#pragma once
// The base of everything attached to a scene object. The engine calls the virtual steps at the moments of
// the frame (see docs/architecture.md); each call is wrapped, so an error ends that step only.
#include "engine/core/ComponentPool.h"
#include "engine/core/FrameSteps.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Runtime;
class StepLists;

class Component : public Object {
public:
    SceneObject& GetObject() const { return *owner_; }
    // False only for an instance made to check data, which never joins an object.
    bool HasObject() const { return owner_ != nullptr; }
    Transform& GetTransform() const;
    const std::string& Tag() const;
    bool CompareTag(const std::string& tag) const;

    bool IsEnabled() const { return enabled_; }
    // Runs the enable or disable step at once when the object is active.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsStarted() const { return started_; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

    template <typename T>
    T* GetComponent() const;

    // Makes a component that knows which repeating steps its type overrides, so the frame loop lists it for
    // those only. One made any other way is listed for every step: correct, only slower.
    template <typename T, typename... Args>
    static std::unique_ptr<T> Make(Args&&... args);

    // Components come from the component pools (see ComponentPool.h); over-aligned types from the heap.
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
        ComponentPool::Free(memory, size);
    }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    // The unsized global forms: clang before 19 declares no sized deallocation unless asked for it.
    static void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(memory, alignment);
    }

    // The lifecycle steps, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class Runtime;
    friend class SceneObject;
    friend class StepLists;

    // One byte of flags, so that the base and a small component's own fields share one cache line.
    SceneObject* owner_ = nullptr;
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool startQueued_ : 1 = false;
    bool pendingDestroy_ : 1 = false;
    bool enableNotified_ : 1 = false; // keeps enable and disable steps paired
    bool dead_ : 1 = false;           // torn down; freed at the end of the frame
    bool ticks_ : 1 = true;           // listed for the per-frame phases (the transform is not)
    FrameStepMask steps_ = kEveryFrameStep;
    uint32_t stepSlots_[kFrameStepCount] = {}; // where it stands in each step's list it belongs to
};

template <typename T>
constexpr FrameStepMask FrameStepsOf() {
    static_assert(std::is_base_of_v<Component, T>);
    FrameStepMask steps = 0;
    if constexpr (!detail::KeepsBaseFixedUpdate<T, Component>) {
        steps |= StepBit(FrameStep::FixedUpdate);
    }
    if constexpr (!detail::KeepsBaseUpdate<T, Component>) {
        steps |= StepBit(FrameStep::Update);
    }
    if constexpr (!detail::KeepsBaseLateUpdate<T, Component>) {
        steps |= StepBit(FrameStep::LateUpdate);
    }
    return steps;
}

template <typename T, typename... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    made->steps_ = FrameStepsOf<T>();
    return made;
}

} // namespace engine

#include "engine/core/SceneObject.h"
