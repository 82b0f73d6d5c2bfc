#pragma once
// Clones of a prefab's root or of a live object. A clone copies the template's tree: names, tags, layers,
// active flags, local poses, and every component with its enabled flag and its serialized fields; run-time
// fields start at their defaults. A reference that points inside the template's tree points at the clone's
// own object or component instead; one that points outside is kept. Every field is copied before any step
// runs: an active clone's creation steps, then its enable steps, run inside the call; an inactive clone's
// wait for its first activation.
#include "engine/core/SceneObject.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <type_traits>

namespace engine {

class Transform;

// Where the clone's root goes.
struct ClonePlacement {
    enum class Mode {
        TemplatePose, // a root at the template's world position and rotation, with its local scale
        UnderParent,  // the template's local pose, under `parent` (or a root when null)
        AtPose, // `position` and `rotation` in the world (under `parent` when given), the template's scale
    };
    Mode mode = Mode::TemplatePose;
    Transform* parent = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

namespace detail {
// Clones the tree of `original` (an object, or a component's object) and returns the counterpart of
// `original` in the clone.
Object& Clone(const Object& original, const ClonePlacement& placement);
} // namespace detail

// What can be cloned: an object, or a component (the clone is of its object's tree).
template <typename T>
concept Cloneable = std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>;

// A root of the active scene at the template's world position and rotation, with its local scale.
template <Cloneable T>
T& Instantiate(const T& original) {
    return static_cast<T&>(detail::Clone(original, {}));
}
// A child of `parent` (null: a root of the active scene); the template's local pose becomes the clone's.
template <Cloneable T>
T& Instantiate(const T& original, Transform* parent) {
    return static_cast<T&>(detail::Clone(original, {ClonePlacement::Mode::UnderParent, parent}));
}
// At a world position and rotation (under `parent` when given); the template's local scale is kept.
template <Cloneable T>
T& Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation,
               Transform* parent = nullptr) {
    return static_cast<T&>(
        detail::Clone(original, {ClonePlacement::Mode::AtPose, parent, position, rotation}));
}

} // namespace engine
