#pragma once
// The questions asked of the physics world as it stands: ray casts and sphere overlaps for game code, and the
// sweeps, push-outs and floor probes the character controller walks by. Internal to the physics module.
#include "engine/core/LayerMask.h"

#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class Collider;
struct RaycastHit;
enum class TriggerQuery;
} // namespace engine

namespace engine::detail {

class RayGrid;
struct PhysicsProxy;

struct SweepHit {
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

class BulletQueries {
public:
    BulletQueries(btCollisionWorld& world, const RayGrid& grid);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 TriggerQuery triggers, RaycastHit& hit) const;
    void OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, TriggerQuery triggers,
                       std::vector<Collider*>& results) const;

    // The first solid the proxy's own convex shape meets moving from one centre to another.
    bool Sweep(const PhysicsProxy& self, const glm::vec3& from, const glm::vec3& to, SweepHit& hit) const;
    // The push that takes the proxy, where it stands, out of the deepest solid it overlaps that no body
    // simulates (zero when it is free).
    glm::vec3 PushOut(const PhysicsProxy& self) const;
    // Whether straight below the point, within the depth, lies a solid face no steeper than a floor.
    bool FloorBelow(const glm::vec3& origin, float depth, float floorCosine) const;

private:
    btCollisionWorld& world_;
    const RayGrid& grid_;
};

} // namespace engine::detail
