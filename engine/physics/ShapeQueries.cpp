/*
 * Finds in closed form where a ray enters a sphere, capsule, box or triangle, and which point of a
 * segment, triangle or box lies nearest to a given point. The ray tests write entry only when they
 * return true, so a miss leaves the caller's value as it was. The capsule test uses the segment
 * query to rule out a start inside, then the root finder it shares with the sphere test.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <initializer_list>
#include <limits>

namespace engine::detail {

namespace {
// The smaller root of t^2 + 2bt + c = 0 that lies in [0, maxDistance], for a ray from outside a sphere.
bool EnterSphere(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 const glm::vec3& center, float radius, float& t) {
    const glm::vec3 offset = origin - center;
    const float b = glm::dot(offset, direction);
    const float c = glm::dot(offset, offset) - radius * radius;
    if (c <= 0.0f || b > 0.0f) {
        return false; // inside, or outside and heading away
    }
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return false;
    }
    // With c > 0 and b <= 0 neither root is negative, and this is the nearer. From 5 away straight
    // at a sphere of radius 1: b = -5, c = 24, the discriminant is 1 and t = 4.
    t = -b - std::sqrt(discriminant);
    return t >= 0.0f && t <= maxDistance;
}
} // namespace

bool RaySphere(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               const glm::vec3& center, float radius, RayEntry& entry) {
    float t = 0.0f;
    if (!EnterSphere(origin, direction, maxDistance, center, radius, t)) {
        return false;
    }
    entry.distance = t;
    entry.normal = glm::normalize(origin + direction * t - center);
    return true;
}

bool RayCapsule(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& a,
                const glm::vec3& b, float radius, RayEntry& entry) {
    const glm::vec3 closest = ClosestPointOnSegment(origin, a, b);
    // Needed because the caps are tested as whole spheres: a ray starting in the body between them
    // could otherwise report entering one.
    if (glm::dot(origin - closest, origin - closest) <= radius * radius) {
        return false;
    }
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 bestNormal{0.0f};

    // The side: the ray against the infinite cylinder, kept where it lies between the two end caps.
    const glm::vec3 axis = b - a;
    const float axisLengthSquared = glm::dot(axis, axis);
    if (axisLengthSquared > 0.0f) {
        const glm::vec3 offset = origin - a;
        const float axisDotDirection = glm::dot(axis, direction);
        const float axisDotOffset = glm::dot(axis, offset);
        // All three coefficients carry a factor of the squared axis length, which leaves the roots
        // unchanged. For a = (0, 0, 0), b = (0, 2, 0), radius 1 and a ray from (-5, 1, 0) along
        // +x: qa = 4, qb = -20, qc = 96, so t = (20 - 4) / 4 = 4.
        const float qa = axisLengthSquared - axisDotDirection * axisDotDirection;
        const float qb = axisLengthSquared * glm::dot(offset, direction) - axisDotOffset * axisDotDirection;
        const float qc = axisLengthSquared * glm::dot(offset, offset) - axisDotOffset * axisDotOffset -
                         radius * radius * axisLengthSquared;
        const float discriminant = qb * qb - qa * qc;
        // qa nears zero as the ray turns parallel to the axis; such a ray can enter only through a
        // cap.
        if (qa > 1e-12f * axisLengthSquared && discriminant >= 0.0f) {
            const float t = (-qb - std::sqrt(discriminant)) / qa;
            // Runs from 0 at a to axisLengthSquared at b. A side hit beyond either end is dropped,
            // as the ray can then reach the body only through a cap.
            const float along = axisDotOffset + t * axisDotDirection;
            if (t >= 0.0f && t <= maxDistance && along > 0.0f && along < axisLengthSquared) {
                best = t;
                bestNormal = glm::normalize(offset + direction * t - axis * (along / axisLengthSquared));
            }
        }
    }
    // The caps: the spheres at both ends.
    for (const glm::vec3& end : {a, b}) {
        float t = 0.0f;
        if (EnterSphere(origin, direction, maxDistance, end, radius, t) && t < best) {
            best = t;
            bestNormal = glm::normalize(origin + direction * t - end);
        }
    }
    if (!(best <= maxDistance)) {
        return false;
    }
    entry.distance = best;
    entry.normal = bestNormal;
    return true;
}

bool RayBox(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& center,
            const glm::quat& rotation, const glm::vec3& halfExtents, RayEntry& entry) {
    // The conjugate undoes the rotation only for a unit quaternion. Turning the ray keeps its
    // length, so distances found in the box's frame hold in the world.
    const glm::quat toLocal = glm::conjugate(rotation);
    const glm::vec3 localOrigin = toLocal * (origin - center);
    const glm::vec3 localDirection = toLocal * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(localDirection[i]) < 1e-12f) {
            if (localOrigin[i] < -halfExtents[i] || localOrigin[i] > halfExtents[i]) {
                return false; // parallel to this slab and outside it
            }
            continue;
        }
        const float inverse = 1.0f / localDirection[i];
        float near = (-halfExtents[i] - localOrigin[i]) * inverse;
        float far = (halfExtents[i] - localOrigin[i]) * inverse;
        float sign = -1.0f;
        if (near > far) {
            std::swap(near, far);
            sign = 1.0f;
        }
        // The box is entered where the last slab is entered, and that slab's face gives the
        // normal. On a tie, at an edge or corner, the earlier axis keeps it.
        if (near > enter) {
            enter = near;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, far);
        if (enter > exit) {
            return false;
        }
    }
    // enterAxis is still -1 if all three axes were skipped as parallel, and must not reach the
    // index below.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) {
        return false; // starts inside, or the box lies behind or beyond
    }
    glm::vec3 localNormal{0.0f};
    localNormal[enterAxis] = enterSign;
    entry.distance = enter;
    entry.normal = rotation * localNormal;
    return true;
}

// Solves origin + t * direction = v0 + u * edge1 + v * edge2 by Cramer's rule, giving up as soon
// as u, v or t is out of range.
bool RayTriangle(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& v0,
                 const glm::vec3& v1, const glm::vec3& v2, RayEntry& entry) {
    const glm::vec3 edge1 = v1 - v0;
    const glm::vec3 edge2 = v2 - v0;
    const glm::vec3 p = glm::cross(direction, edge2);
    const float determinant = glm::dot(edge1, p);
    if (std::fabs(determinant) < 1e-12f) {
        return false;
    }
    const float inverse = 1.0f / determinant;
    const glm::vec3 s = origin - v0;
    const float u = glm::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    const glm::vec3 q = glm::cross(s, edge1);
    const float v = glm::dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) {
        return false;
    }
    const float t = glm::dot(edge2, q) * inverse;
    if (t < 0.0f || t > maxDistance) {
        return false;
    }
    glm::vec3 normal = glm::normalize(glm::cross(edge1, edge2));
    if (glm::dot(normal, direction) > 0.0f) {
        normal = -normal;
    }
    entry.distance = t;
    entry.normal = normal;
    return true;
}

glm::vec3 ClosestPointOnSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    if (lengthSquared <= 0.0f) {
        return a;
    }
    // Clamping brings a projection past an end back to that end: 1.5 becomes 1, which is b.
    const float t = glm::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

glm::vec3 ClosestPointOnTriangle(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b,
                                 const glm::vec3& c) {
    // By the Voronoi regions of the triangle's corners, edges and face.
    const glm::vec3 ab = b - a;
    const glm::vec3 ac = c - a;
    const glm::vec3 ap = point - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return a;
    }
    const glm::vec3 bp = point - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return b;
    }
    // vc, vb and va are the unscaled barycentric weights of c, b and a; one at or below zero puts
    // the point on or beyond the opposite edge. d1 - d3 is the squared length of ab.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        return a + ab * (d1 / (d1 - d3));
    }
    const glm::vec3 cp = point - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // Only the face is left. For a = (0, 0, 0), b = (4, 0, 0), c = (0, 4, 0) and the point (1, 1,
    // 5), vb = vc = 64 and va = 128, so b and c weigh 0.25 each and the result is (1, 1, 0).
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

glm::vec3 ClosestPointOnBox(const glm::vec3& point, const glm::vec3& center, const glm::quat& rotation,
                            const glm::vec3& halfExtents) {
    // In the box's own frame each axis clamps by itself; a point inside is not moved.
    const glm::vec3 local = glm::conjugate(rotation) * (point - center);
    return center + rotation * glm::clamp(local, -halfExtents, halfExtents);
}

} // namespace engine::detail
