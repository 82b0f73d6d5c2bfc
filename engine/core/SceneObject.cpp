/*
 * Builds an object around the transform it is born with and hands later changes on to the runtime,
 * which works out activation, reacts to new components and finds the scene. Children are reached
 * through the transform's links.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <string>

namespace engine {

SceneObject::SceneObject(Runtime& runtime) : Object(name_), runtime_(&runtime) {
    components_.reserve(4);
    // Placed in the list by hand, since AddComponent refuses transforms; the owner link and flags
    // are therefore set here, and the transform stays component 0.
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->owner_ = this;
    transform->ticks_ = false;
    transform->awoken_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

Scene* SceneObject::GetScene() const {
    return &runtime_->SceneOf(*this);
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw ArgumentError("layer " + std::to_string(layer) + " is outside 0..31");
    }
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    runtime_->RefreshActivation(*this);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        throw InvalidOperationError("an object has exactly one transform");
    }
    Component& added = *component;
    component->owner_ = this;
    components_.push_back(std::move(component));
    // Updated before the runtime is told, so code that runs from OnComponentAdded already sees the
    // new version.
    componentsVersion_ = ++lastComponentsVersion_;
    runtime_->OnComponentAdded(*this, added);
    return added;
}

size_t SceneObject::ChildCount() const {
    return transform_->ChildCount();
}

SceneObject& SceneObject::Child(size_t index) const {
    return transform_->GetChild(index)->GetObject();
}

} // namespace engine
