#pragma once
// The base of everything attached to a scene object. The engine calls the virtual steps at the moments of
// the frame (see docs/architecture.md); each call is wrapped, so an error ends that step only.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Runtime;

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

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool pendingDestroy_ = false;
    bool enableNotified_ = false; // keeps enable and disable steps paired
    bool dead_ = false;           // torn down; freed at the end of the frame
    bool ticks_ = true;           // listed for the per-frame phases (the transform is not)
};

} // namespace engine

#include "engine/core/SceneObject.h"
