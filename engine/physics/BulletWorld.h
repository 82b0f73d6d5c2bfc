#pragma once
// The Bullet side of the physics system, internal to the physics module: one simulation object per collider
// in the world (and one per body that has no collider), the step with its pose exchange, the trigger pairs,
// and the queries and sweeps.
#include "engine/core/Handle.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RayGrid.h"
#include "engine/physics/TriggerDispatcher.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class RigidBody;
class Transform;
struct RaycastHit;
enum class TriggerQuery;
} // namespace engine

namespace engine::detail {

// A built simulation shape and the triangle data a mesh shape reads from.
struct ShapeData {
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> shape;
};

struct PhysicsProxy {
    Collider* collider = nullptr; // null: the stand-in of a body whose object has no collider it can use
    RigidBody* body = nullptr;    // the body that simulates this proxy
    Transform* transform = nullptr;
    ColliderShape shape; // as built, scaled
    glm::vec3 scale{1.0f};
    int32_t colliderId = 0;
    size_t index = 0; // place in the world's list
    bool trigger = false;
    bool selfMoved = false; // moved by its own code (a character controller), never by a body
    // A dynamic body's object pose that matches the simulation (last written back or taken in), so that the
    // next sync does not take the write-back for a teleport.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The simulated pose when it was last placed or written back: a step that leaves it so writes nothing.
    btTransform simulatedPose = btTransform::getIdentity();
    size_t movingIndex = kNotMoving; // place in the world's list of bodies it writes back
    static constexpr size_t kNotMoving = static_cast<size_t>(-1);
    ShapeData data;
    std::unique_ptr<btRigidBody> object;
    GridCells cells;       // where the ray grid lists it
    uint64_t rayTrace = 0; // the last ray that tried it
};

struct SweepHit {
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Registration. With rebind false the object is being freed: only the simulation is touched, never the
    // object, its transform or its other components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool rebind);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    // After a collider's size or a body's setting changed.
    void RebuildShape(Collider& collider);
    void Reconfigure(PhysicsProxy& proxy);

    void SetGravity(const glm::vec3& gravity);
    void SyncTransforms();
    void Step(float deltaTime);
    std::vector<TriggerPair>& NewContacts() { return dispatcher_->NewContacts(); }

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 TriggerQuery triggers, RaycastHit& hit) const;
    void OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, TriggerQuery triggers,
                       std::vector<Collider*>& results) const;

    // The first solid the proxy's own convex shape meets moving from one centre to another.
    bool Sweep(const PhysicsProxy& self, const glm::vec3& from, const glm::vec3& to, SweepHit& hit) const;
    // Places the proxy's shape at the centre and returns the push that takes it out of the deepest solid it
    // overlaps there that no body simulates (zero when it is free).
    glm::vec3 Penetration(PhysicsProxy& self, const glm::vec3& center);
    void Place(PhysicsProxy& proxy, const ShapePose& pose);
    // Whether straight below the point, within the depth, lies a solid face no steeper than a floor.
    bool FloorBelow(const glm::vec3& origin, float depth, float floorCosine) const;

    size_t ProxyCount() const { return proxies_.size(); }

private:
    PhysicsProxy& CreateProxy(Collider* collider, RigidBody* body, Transform& transform);
    void DestroyProxy(PhysicsProxy& proxy);
    void BuildShape(PhysicsProxy& proxy, const ColliderShape& shape, const glm::vec3& scale);
    void AttachBody(RigidBody& body);
    void Configure(PhysicsProxy& proxy);
    void AddToWorld(PhysicsProxy& proxy);
    void RemoveFromWorld(PhysicsProxy& proxy);
    // Places the proxy where its object stands.
    void PlaceAtTransform(PhysicsProxy& proxy);
    void MoveInGrid(PhysicsProxy& proxy);
    void WriteBack();
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<TriggerDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<PhysicsProxy>> proxies_;
    std::vector<PhysicsProxy*> moving_;  // in the world and simulated by a dynamic body
    std::vector<PhysicsProxy*> changed_; // a sync's proxies whose objects moved
    RayGrid rayGrid_;
};

} // namespace engine::detail
