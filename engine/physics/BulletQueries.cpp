/*
 * Answers ray casts, sphere overlaps, convex sweeps and push-outs against the physics proxies.
 * Raycast and OverlapSphere take candidates from the grid, sort them out with Selectable and then
 * test the exact shape at its object's current pose. Sweep and PushOut leave the geometry to
 * Bullet's collision world, with SolidFilter choosing what counts as a wall. FloorBelow is a
 * downward Raycast with a slope test on its hit.
 */
#include "engine/physics/BulletQueries.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ShapeQueries.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <cmath>

namespace engine::detail {

namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether a query on these terms sees the proxy.
bool Selectable(const PhysicsProxy& proxy, LayerMask mask, TriggerQuery triggers) {
    // The mask holds one bit per layer: an object on layer 3 is seen when the bit of value 8 is
    // set.
    return Collides(proxy) && (!proxy.trigger || triggers == TriggerQuery::Collide) &&
           (mask & (1u << proxy.collider->GetObject().Layer())) != 0;
}

// Whether a sweep or a push-out treats the proxy as a wall.
bool Solid(const PhysicsProxy& proxy) {
    // Takes no layer mask, unlike Selectable: triggers are left out whatever the caller wants.
    return Collides(proxy) && !proxy.trigger;
}

glm::vec3 AxisVector(int axis) {
    glm::vec3 v{0.0f};
    v[axis] = 1.0f;
    return v;
}

// Calls back for each mesh triangle, in the mesh's own frame.
template <typename Visit>
class TriangleVisitor final : public btTriangleCallback {
public:
    explicit TriangleVisitor(Visit visit) : visit_(std::move(visit)) {}
    void processTriangle(btVector3* triangle, int, int) override {
        visit_(ToGlm(triangle[0]), ToGlm(triangle[1]), ToGlm(triangle[2]));
    }

private:
    Visit visit_;
};

// The direction must have length 1, since the mesh case scales it by maxDistance to find the end
// of the ray. A hit beyond maxDistance does not count, which lets Raycast pass its best distance
// so far.
bool RayProxy(const PhysicsProxy& proxy, const glm::vec3& origin, const glm::vec3& direction,
              float maxDistance, RayEntry& entry) {
    const WorldPose pose = PoseOfObject(*proxy.object);
    const ColliderShape& shape = proxy.shape;
    switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
        return RaySphere(origin, direction, maxDistance, pose.position, shape.radius, entry);
    case ColliderShape::Kind::Capsule: {
        // Reaches from the centre to one end of the core segment. Upright at (0, 2, 0) with half
        // length 0.5, the segment runs from (0, 1.5, 0) to (0, 2.5, 0).
        const glm::vec3 half = pose.rotation * AxisVector(shape.axis) * shape.halfLength;
        return RayCapsule(origin, direction, maxDistance, pose.position - half, pose.position + half,
                          shape.radius, entry);
    }
    case ColliderShape::Kind::Box:
        return RayBox(origin, direction, maxDistance, pose.position, pose.rotation, shape.halfExtents, entry);
    case ColliderShape::Kind::Mesh: {
        // The conjugate undoes a unit rotation. Turning and shifting keep lengths, so distances
        // found in the mesh's frame hold in the world as they are; only the normal has to be
        // turned back.
        const glm::quat toLocal = glm::conjugate(pose.rotation);
        const glm::vec3 localOrigin = toLocal * (origin - pose.position);
        const glm::vec3 localDirection = toLocal * direction;
        bool found = false;
        // Bullet hands over triangles in the order of its tree, not by distance. Shrinking the
        // limit with each hit leaves the nearest one in the entry.
        float best = maxDistance;
        TriangleVisitor visitor([&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
            RayEntry candidate;
            if (RayTriangle(localOrigin, localDirection, best, a, b, c, candidate)) {
                found = true;
                best = candidate.distance;
                entry.distance = candidate.distance;
                entry.normal = pose.rotation * candidate.normal;
            }
        });
        auto& mesh = static_cast<btBvhTriangleMeshShape&>(*proxy.data.shape);
        mesh.performRaycast(&visitor, ToBullet(localOrigin),
                            ToBullet(localOrigin + localDirection * maxDistance));
        return found;
    }
    }
    return false;
}

// Compares squared distances, and bare contact counts: radius 1 against a sphere of 0.5 touches at
// a distance of exactly 1.5.
bool SphereTouches(const PhysicsProxy& proxy, const glm::vec3& center, float radius) {
    const WorldPose pose = PoseOfObject(*proxy.object);
    const ColliderShape& shape = proxy.shape;
    auto within = [&](const glm::vec3& point, float reach) {
        const glm::vec3 d = point - center;
        return glm::dot(d, d) <= reach * reach;
    };
    switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
        return within(pose.position, radius + shape.radius);
    case ColliderShape::Kind::Capsule: {
        const glm::vec3 half = pose.rotation * AxisVector(shape.axis) * shape.halfLength;
        return within(ClosestPointOnSegment(center, pose.position - half, pose.position + half),
                      radius + shape.radius);
    }
    case ColliderShape::Kind::Box:
        return within(ClosestPointOnBox(center, pose.position, pose.rotation, shape.halfExtents), radius);
    case ColliderShape::Kind::Mesh: {
        // A mesh counts as its triangles alone, so a sphere enclosed by one without reaching a
        // triangle does not touch it.
        const glm::vec3 local = glm::conjugate(pose.rotation) * (center - pose.position);
        bool touched = false;
        TriangleVisitor visitor([&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
            const glm::vec3 d = ClosestPointOnTriangle(local, a, b, c) - local;
            touched = touched || glm::dot(d, d) <= radius * radius;
        });
        // The box around the sphere only narrows down the triangles; the visitor decides by
        // distance.
        static_cast<const btBvhTriangleMeshShape&>(*proxy.data.shape)
            .processAllTriangles(&visitor, ToBullet(local - glm::vec3(radius)),
                                 ToBullet(local + glm::vec3(radius)));
        return touched;
    }
    }
    return false;
}

// Ignores the proxy itself and everything that is not a wall (and, when asked, what a body simulates).
template <typename Base>
class SolidFilter : public Base {
public:
    // Whatever follows the first two arguments goes to the Bullet callback: the sweep's two end
    // points, or nothing for a contact test.
    template <typename... Args>
    SolidFilter(const btCollisionObject* self, bool withDynamic, Args&&... args)
        : Base(std::forward<Args>(args)...), self_(self), withDynamic_(withDynamic) {}
    // Replaces Bullet's own test of filter groups and masks. Without the check against self, the
    // shape would collide with its own object, standing where the query starts.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsProxy& other = ProxyOf(object);
        return object != self_ && Solid(other) && (withDynamic_ || !IsDynamic(other));
    }

protected:
    const btCollisionObject* self_;
    bool withDynamic_;
};

class DeepestContact final : public SolidFilter<btCollisionWorld::ContactResultCallback> {
public:
    using SolidFilter::SolidFilter;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports overlap as a negative distance, so -0.2 is a depth of 0.2. As deepest
        // starts at 0, contacts that merely touch or are still apart leave no push.
        const float depth = -point.getDistance();
        if (depth > deepest) {
            // The normal points from the second object towards the first.
            const float side = first->getCollisionObject() == self_ ? 1.0f : -1.0f;
            deepest = depth;
            push = ToGlm(point.m_normalWorldOnB) * (side * depth);
        }
        return 0.0f;
    }
    float deepest = 0.0f;
    glm::vec3 push{0.0f};
};

} // namespace

BulletQueries::BulletQueries(btCollisionWorld& world, const RayGrid& grid) : world_(world), grid_(grid) {}

bool BulletQueries::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            LayerMask mask, TriggerQuery triggers, RaycastHit& hit) const {
    // Cleared first, so a miss or refused input never leaves an earlier hit behind.
    hit = RaycastHit{};
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN. An infinite maxDistance passes, as the box of the
    // world's contents cuts the ray short below.
    if (!IsFinite(origin) || !IsFinite(direction) || !(length > 1e-12f) || !(maxDistance >= 0.0f)) {
        return false;
    }
    const glm::vec3 unit = direction / length;
    // Only the stretch of the ray inside the box of the world's contents can meet anything.
    btVector3 worldMin;
    btVector3 worldMax;
    world_.getBroadphase()->getBroadphaseAabb(worldMin, worldMax);
    float start = 0.0f;
    float end = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of sides never crosses them, and dividing by 0 could give
        // NaN; it is either between them all along or misses.
        if (unit[i] == 0.0f) {
            if (origin[i] < worldMin[i] || origin[i] > worldMax[i]) {
                return false;
            }
            continue;
        }
        // With sides at -1 and 1, a ray from -5 along +1 gets 4 and 6 and keeps that stretch. From
        // 0 it gets -1 and 1, and start stays 0. A negative direction swaps the two, hence min and
        // max.
        const float a = (worldMin[i] - origin[i]) / unit[i];
        const float b = (worldMax[i] - origin[i]) / unit[i];
        start = std::max(start, std::min(a, b));
        end = std::min(end, std::max(a, b));
    }
    if (start > end) {
        return false;
    }

    // Measured from the origin, not from start. Each hit lowers it, and RayProxy gets it as the
    // limit for the next candidate.
    float best = end;
    const PhysicsProxy* nearest = nullptr;
    glm::vec3 normal{0.0f};
    grid_.Trace(origin, unit, start, end, best, [&](const PhysicsProxy& proxy) {
        RayEntry entry;
        if (Selectable(proxy, mask, triggers) && RayProxy(proxy, origin, unit, best, entry)) {
            best = entry.distance;
            nearest = &proxy;
            normal = entry.normal;
        }
    });
    if (nearest == nullptr) {
        return false;
    }
    hit.distance = best;
    hit.point = origin + unit * best;
    hit.normal = normal;
    hit.collider = Handle<Collider>(nearest->collider);
    return true;
}

void BulletQueries::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                  TriggerQuery triggers, std::vector<Collider*>& results) const {
    // Emptied even when the input is then refused, so the caller never reads old results.
    results.clear();
    if (!IsFinite(center) || !(radius >= 0.0f) || std::isinf(radius)) {
        return;
    }
    // The grid is asked for the box around the sphere, whose corners lie 1.73 radii out, so
    // SphereTouches has to confirm each candidate.
    grid_.Gather(center - glm::vec3(radius), center + glm::vec3(radius), [&](const PhysicsProxy& proxy) {
        if (Selectable(proxy, mask, triggers) && SphereTouches(proxy, center, radius)) {
            results.push_back(proxy.collider);
        }
    });
}

// The shape of self must be convex, as the cast below does not check it. It is swept unrotated,
// whatever the object's own rotation, and hit is left alone when nothing is in the way.
bool BulletQueries::Sweep(const PhysicsProxy& self, const glm::vec3& from, const glm::vec3& to,
                          SweepHit& hit) const {
    using Callback = SolidFilter<btCollisionWorld::ClosestConvexResultCallback>;
    Callback callback(self.object, true, ToBullet(from), ToBullet(to));
    const btTransform start(btQuaternion::getIdentity(), ToBullet(from));
    const btTransform end(btQuaternion::getIdentity(), ToBullet(to));
    world_.convexSweepTest(static_cast<const btConvexShape*>(self.data.shape), start, end, callback);
    if (!callback.hasHit()) {
        return false;
    }
    // The share of the way covered before contact: 0.25 on a sweep from x = 0 to x = 4 means x =
    // 1.
    hit.fraction = callback.m_closestHitFraction;
    const glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
    const float length = glm::length(normal);
    // Dividing a zero normal by its length would give NaN.
    hit.normal = length > 0.0f ? normal / length : glm::vec3(0.0f);
    hit.point = ToGlm(callback.m_hitPointWorld);
    return true;
}

// Judges only the nearest surface: a slope that is too steep gives false even with level ground
// beneath it. The cosine is that of the steepest slope allowed, so 0.7071 admits about 45 degrees
// and level ground has 1.
bool BulletQueries::FloorBelow(const glm::vec3& origin, float depth, float floorCosine) const {
    RaycastHit hit;
    return Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), depth, kAllLayers, TriggerQuery::Ignore, hit) &&
           hit.normal.y >= floorCosine;
}

// Tests the object where Bullet currently has it, so its transform must be up to date. The result
// clears the deepest contact alone, not the sum of several, and is zero when nothing overlaps; the
// object is not moved here.
glm::vec3 BulletQueries::PushOut(const PhysicsProxy& self) const {
    // Bodies in the way are walls to a walk, but the simulation moves them off the capsule, not it off them.
    DeepestContact contact(self.object, false);
    world_.contactTest(self.object, contact);
    return contact.push;
}

} // namespace engine::detail
