/*
 * Places a shape description in the world and measures the axis-aligned box around it. PoseOf
 * gives the pose that BoundsOf expects, with the shape's centre already added, so BoundsOf works
 * from the pose and never reads the centre itself.
 */
#include "engine/physics/ColliderShape.h"

#include "engine/core/Transform.h"

#include <glm/mat3x3.hpp>

namespace engine {

ShapePose PoseOf(const ColliderShape& shape, const Transform& transform) {
    // An upright shape needs no rotation, which costs a walk up the parents.
    const glm::quat rotation = shape.upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : transform.GetRotation();
    return PoseOf(shape, transform.GetPosition(), rotation);
}

ShapePose PoseOf(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation) {
    if (shape.upright) {
        return {position + shape.center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    }
    // The offset turns with the object: a centre of (1, 0, 0) under a quarter turn about z lands
    // at (0, 1, 0) from the origin.
    return {position + rotation * shape.center, rotation};
}

Bounds BoundsOf(const ColliderShape& shape, const ShapePose& pose) {
    // A box turned by the rotation reaches |R| times its half size along each world axis.
    const glm::mat3 rotation = glm::mat3_cast(pose.rotation);
    glm::mat3 reach;
    for (int column = 0; column < 3; ++column) {
        reach[column] = glm::abs(rotation[column]);
    }
    switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
        return {pose.position, glm::vec3(shape.radius)};
    case ColliderShape::Kind::Capsule:
        // The column for the capsule's axis is the direction of its segment: upright on y with
        // radius 0.5 and half length 0.5, the half size is (0.5, 1, 0.5).
        return {pose.position, reach[shape.axis] * shape.halfLength + glm::vec3(shape.radius)};
    case ColliderShape::Kind::Box:
        return {pose.position, reach * shape.halfExtents};
    case ColliderShape::Kind::Mesh: {
        if (shape.vertices == nullptr || shape.vertices->empty()) {
            return {pose.position, glm::vec3(0.0f)};
        }
        glm::vec3 low = (*shape.vertices)[0] * shape.meshScale;
        glm::vec3 high = low;
        for (const glm::vec3& vertex : *shape.vertices) {
            // Compared after scaling, so a negative scale keeps low below high: x from 0 to 2 at
            // scale -1 gives -2 to 0.
            low = glm::min(low, vertex * shape.meshScale);
            high = glm::max(high, vertex * shape.meshScale);
        }
        return {pose.position + pose.rotation * ((low + high) * 0.5f), reach * ((high - low) * 0.5f)};
    }
    }
    return {pose.position, glm::vec3(0.0f)};
}

} // namespace engine
