#pragma once
// An object of a scene: a name, a tag, a layer, its own active flag, its transform and its components.
// The runtime owns every object; parent and children are links, not ownership.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Transform;

class SceneObject final : public Object {
public:
    Transform& GetTransform() const { return *transform_; }
    Runtime& GetRuntime() const { return *runtime_; }
    Scene* GetScene() const;

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer); // [Limit: 0 to 31]; ArgumentError otherwise

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Enable and disable steps of the affected components run inside this call.
    void SetActive(bool active);
    bool IsPendingDestroy() const { return pendingDestroy_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = Component::Make<T>(std::forward<Args>(args)...);
        T& added = *component;
        AddComponent(std::move(component));
        return added;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    // The first component of the type (a class or an interface), or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (T* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : components_) {
            if (T* match = dynamic_cast<T*>(component.get())) {
                out.push_back(match);
            }
        }
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Takes a value no object has had before at every component added. Components only ever join at the
    // end of the list or leave it, so with the list's length it tells one who keeps what it found on the
    // object (the interface's layout) whether the list is still the one it saw, in one cache line.
    uint32_t ComponentsVersion() const { return componentsVersion_; }
    size_t ChildCount() const;
    SceneObject& Child(size_t index) const;

private:
    friend class Runtime;
    explicit SceneObject(Runtime& runtime);

    std::string name_; // the base's name, kept here: every scene object has one
    Runtime* runtime_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr; // meaningful on roots; children belong to their root's scene
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool dead_ = false;
    uint32_t componentsVersion_ = ++lastComponentsVersion_;
    std::vector<std::unique_ptr<Component>> components_;
    inline static uint32_t lastComponentsVersion_ = 0;
};

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (size_t i = 0, n = ChildCount(); i < n; ++i) {
        if (T* found = Child(i).template GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// Inline, here where the object is complete: game code reads these many times a frame per component.
inline Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
inline const std::string& Component::Tag() const {
    return owner_->Tag();
}
inline bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

} // namespace engine
