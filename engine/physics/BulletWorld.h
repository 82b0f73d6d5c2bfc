#pragma once
// The Bullet side of the physics system, internal to the physics module: one simulation object per collider
// in the world (and one per body that has no collider), the step with its pose exchange and the trigger
// pairs; its queries answer from the same world.
#include "engine/core/TransformChanges.h"
#include "engine/physics/BulletQueries.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RayGrid.h"
#include "engine/physics/ShapeLibrary.h"
#include "engine/physics/SlotPool.h"
#include "engine/physics/TriggerDispatcher.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class RigidBody;
class Transform;
} // namespace engine

namespace engine::detail {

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
    void RemoveBody(RigidBody& body, bool rebind);
    // After a collider's size or a body's setting changed.
    void RebuildShape(Collider& collider);
    void Reconfigure(PhysicsProxy& proxy);

    // The body of the proxy was given a force or an acceleration for the next step.
    void Push(PhysicsProxy& proxy);

    void SetGravity(const glm::vec3& gravity);
    void SyncTransforms();
    void Step(float deltaTime);
    std::vector<TriggerPair>& NewContacts() { return dispatcher_->NewContacts(); }

    // Ray casts, overlaps and sweeps against the world as it stands.
    const BulletQueries& Queries() const { return queries_; }
    // Places the proxy's shape at the centre and returns the push that takes it out of the deepest solid it
    // overlaps there that no body simulates (zero when it is free).
    glm::vec3 Penetration(PhysicsProxy& self, const glm::vec3& center);
    void Place(PhysicsProxy& proxy, const ShapePose& pose);

    size_t ProxyCount() const { return proxies_.size(); }

private:
    // Proxies and their simulation objects live in pools of slots, and a switched-off collider keeps its
    // proxy, so that showing and hiding pooled objects allocates nothing.
    void FreeProxy(PhysicsProxy& proxy);
    // A parked proxy made like new, keeping the shape it built.
    PhysicsProxy& Renew(PhysicsProxy& parked);
    // In and out of the list of proxies in the world, and so of the transforms the sync watches. With rebind
    // false the object is being freed, and nothing past its own transform is touched.
    void List(PhysicsProxy& proxy);
    void Unlist(PhysicsProxy& proxy, bool rebind);
    PhysicsProxy& CreateProxy(Collider* collider, RigidBody* body, Transform& transform);
    void DestroyProxy(PhysicsProxy& proxy, bool rebind);
    void BuildShape(PhysicsProxy& proxy, const ColliderShape& shape, const glm::vec3& scale);
    void ReleaseShape(PhysicsProxy& proxy);
    void AttachBody(RigidBody& body);
    void Configure(PhysicsProxy& proxy);
    void AddToWorld(PhysicsProxy& proxy);
    void RemoveFromWorld(PhysicsProxy& proxy);
    // Places the proxy where its object stands.
    void PlaceAtTransform(PhysicsProxy& proxy);
    void MoveInGrid(PhysicsProxy& proxy);
    // The box of the shape where it stands, given to the broadphase and to the grid alike.
    void RefreshBox(PhysicsProxy& proxy);
    void WriteBack();
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<TriggerDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};

    btEmptyShape emptyShape_; // every stand-in's
    ShapeLibrary shapes_;
    SlotPool<btRigidBody> bodies_;
    SlotPool<PhysicsProxy> proxySlots_;
    std::vector<PhysicsProxy*> proxies_;   // in the world
    std::vector<PhysicsProxy*> moving_;    // in the world and simulated by a dynamic body
    std::vector<PhysicsProxy*> pushed_;    // moving, with forces for the next step
    TransformChanges moves_;               // the listed proxies whose objects moved since the last sync
    std::vector<TransformWatch*> changed_; // a sync's share of them
    RayGrid rayGrid_;
    BulletQueries queries_; // after the world and the grid it reads
};

} // namespace engine::detail
