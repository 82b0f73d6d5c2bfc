#pragma once
// What a collider is, as the physics system sees it: a primitive or a triangle mesh placed in its object's
// space with the object's scale already applied. Colliders describe themselves with it; the system builds its
// simulation shapes and answers queries from it.
#include "engine/core/Bounds.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Transform;

struct ColliderShape {
    enum class Kind { Sphere, Capsule, Box, Mesh };

    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};      // offset from the object's origin, in its rotated frame, scaled
    float radius = 0.0f;         // sphere and capsule
    float halfLength = 0.0f;     // capsule: half the distance between the centres of its two end spheres
    int axis = 1;                // capsule: 0 x, 1 y, 2 z
    glm::vec3 halfExtents{0.0f}; // box
    bool upright = false;        // keeps the world's axes whatever the object's rotation
    // Mesh: the collider's own triangle list, unscaled, and the scale to apply.
    const std::vector<glm::vec3>* vertices = nullptr;
    const std::vector<int32_t>* indices = nullptr;
    glm::vec3 meshScale{1.0f};
};

// Where a shape stands in the world on a transform: the shape's own origin and rotation.
struct ShapePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

ShapePose PoseOf(const ColliderShape& shape, const Transform& transform);
// The same on an object's world position and rotation, already at hand.
ShapePose PoseOf(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation);
// The world box around the shape at that pose.
Bounds BoundsOf(const ColliderShape& shape, const ShapePose& pose);

} // namespace engine
