#pragma once
// Exact ray and sphere tests against the primitive shapes, in world space. Internal to the physics module:
// the broadphase picks the candidates, these decide.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::detail {

struct RayEntry {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// Each finds where the ray origin + t * direction (direction of unit length, 0 <= t <= maxDistance) first
// enters the shape. A ray that starts inside a solid shape does not hit it.
bool RaySphere(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               const glm::vec3& center, float radius, RayEntry& entry);
bool RayCapsule(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& a,
                const glm::vec3& b, float radius, RayEntry& entry);
bool RayBox(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& center,
            const glm::quat& rotation, const glm::vec3& halfExtents, RayEntry& entry);
// Both faces count; the normal faces the ray.
bool RayTriangle(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& v0,
                 const glm::vec3& v1, const glm::vec3& v2, RayEntry& entry);

glm::vec3 ClosestPointOnSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b);
glm::vec3 ClosestPointOnTriangle(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b,
                                 const glm::vec3& c);
glm::vec3 ClosestPointOnBox(const glm::vec3& point, const glm::vec3& center, const glm::quat& rotation,
                            const glm::vec3& halfExtents);

} // namespace engine::detail
