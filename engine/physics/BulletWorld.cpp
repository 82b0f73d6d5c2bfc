#include "engine/physics/BulletWorld.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace engine::detail {

namespace {

// Broadphase groups. A pair is tested only when each one's group is in the other's mask, so solid colliders
// that no body moves never meet each other, while triggers and dynamic bodies meet everything.
constexpr int kStaticGroup = 1;
constexpr int kKinematicGroup = 2;
constexpr int kDynamicGroup = 4;
constexpr int kTriggerGroup = 8;
constexpr int kAllGroups = kStaticGroup | kKinematicGroup | kDynamicGroup | kTriggerGroup;

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int GroupOf(const PhysicsProxy& proxy) {
    if (!Collides(proxy)) {
        return 0;
    }
    int group = kStaticGroup;
    if (IsDynamic(proxy)) {
        group = kDynamicGroup;
    } else if (proxy.body != nullptr || proxy.selfMoved) {
        group = kKinematicGroup;
    }
    return proxy.trigger ? group | kTriggerGroup : group;
}

int MaskOf(int group) {
    if (group == 0) {
        return 0;
    }
    return (group & (kTriggerGroup | kDynamicGroup)) != 0 ? kAllGroups : kDynamicGroup | kTriggerGroup;
}

struct WorldBox {
    glm::vec3 low;
    glm::vec3 high;
};

// The proxy's box where it stands now (Bullet's own lags a step behind a moving body).
WorldBox BoxOf(const PhysicsProxy& proxy) {
    btVector3 low;
    btVector3 high;
    proxy.data.shape->getAabb(proxy.object->getWorldTransform(), low, high);
    return {ToGlm(low), ToGlm(high)};
}

// At start-up, before anything can make a Bullet object: a block must go back to where it came from.
[[maybe_unused]] const bool kBulletMemoryPooled = (PoolBulletMemory(), true);

} // namespace

BulletWorld::BulletWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<TriggerDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      queries_(*world_, rayGrid_) {
    // Objects that nothing simulates get their boxes refreshed when they are placed, not every step.
    world_->setForceUpdateAllAabbs(false);
    // A moving body's box in the broadphase reaches a body's half size ahead of it, so that a fast one is not
    // taken out of the tree and put back in every step.
    broadphase_->m_prediction = 1.0f;
    world_->setGravity(btVector3(0, 0, 0));
}

BulletWorld::~BulletWorld() {
    // Out of the world first, then the objects, then their shapes, then the world itself. Parked proxies went
    // with their colliders, which the runtime frees before its systems.
    for (PhysicsProxy* proxy : proxies_) {
        TransformChanges::Forget(*proxy);
        RemoveFromWorld(*proxy);
        FreeProxy(*proxy);
    }
    proxies_.clear();
    world_.reset();
}

// ---------------------------------------------------------------- registration

void BulletWorld::FreeProxy(PhysicsProxy& proxy) {
    ReleaseShape(proxy);
    if (proxy.object != nullptr) {
        bodies_.Free(*proxy.object);
    }
    proxySlots_.Free(proxy);
}

PhysicsProxy& BulletWorld::Renew(PhysicsProxy& parked) {
    ShapeData data = std::move(parked.data);
    const ColliderShape shape = parked.shape;
    const glm::vec3 scale = parked.scale;
    btRigidBody* object = parked.object;
    parked.~PhysicsProxy();
    auto& renewed = *new (&parked) PhysicsProxy();
    renewed.data = std::move(data);
    renewed.shape = shape;
    renewed.scale = scale;
    renewed.object = object;
    return renewed;
}

void BulletWorld::List(PhysicsProxy& proxy) {
    proxy.index = proxies_.size();
    proxies_.push_back(&proxy);
    moves_.Watch(proxy, *proxy.transform);
}

void BulletWorld::Unlist(PhysicsProxy& proxy, bool rebind) {
    if (rebind) {
        TransformChanges::Unwatch(proxy);
    } else {
        TransformChanges::Forget(proxy);
    }
    const size_t index = proxy.index;
    if (index + 1 != proxies_.size()) {
        proxies_[index] = proxies_.back();
        proxies_[index]->index = index;
    }
    proxies_.pop_back();
}

PhysicsProxy& BulletWorld::CreateProxy(Collider* collider, RigidBody* body, Transform& transform) {
    // Whatever can fail is asked before a proxy is taken.
    ColliderShape shape;
    glm::vec3 scale{1.0f};
    if (collider != nullptr) {
        scale = transform.GetLossyScale();
        if (!IsFinite(scale)) {
            throw ArgumentError("the scale of '" + collider->GetObject().GetName() + "' is not finite");
        }
        shape = collider->Shape(scale);
    }
    PhysicsProxy* parked = collider != nullptr ? std::exchange(collider->parked_, nullptr) : nullptr;
    PhysicsProxy& proxy = parked != nullptr ? Renew(*parked) : proxySlots_.Make();
    proxy.collider = collider;
    proxy.body = body;
    proxy.transform = &transform;
    btCollisionShape* simulated = &emptyShape_;
    if (collider != nullptr) {
        proxy.colliderId = collider->GetInstanceID();
        proxy.trigger = collider->IsTrigger();
        proxy.selfMoved = dynamic_cast<CharacterController*>(collider) != nullptr;
        BuildShape(proxy, shape, scale);
        simulated = proxy.data.shape;
    }
    // A fresh simulation object each time, in the slot the proxy had (the last freed is the first reused).
    if (proxy.object != nullptr) {
        bodies_.Free(*proxy.object);
    }
    proxy.object = &bodies_.Make(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, simulated));
    proxy.object->setUserPointer(&proxy);
    List(proxy);
    PlaceAtTransform(proxy);
    return proxy;
}

void BulletWorld::BuildShape(PhysicsProxy& proxy, const ColliderShape& shape, const glm::vec3& scale) {
    if (proxy.data.shape != nullptr && ShapeLibrary::Same(proxy.shape, shape)) {
        proxy.shape = shape; // the offset or the upright flag changed, or nothing: the built shape stands
        proxy.scale = scale;
        return;
    }
    ShapeData data;
    if (shape.kind == ColliderShape::Kind::Mesh) {
        const std::vector<glm::vec3>& vertices = *shape.vertices;
        data.meshVertices.reserve(vertices.size() * 3);
        for (const glm::vec3& v : vertices) {
            const glm::vec3 scaled = v * shape.meshScale;
            data.meshVertices.insert(data.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
        }
        data.meshIndices.assign(shape.indices->begin(), shape.indices->end());
        data.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(data.meshIndices.size() / 3), data.meshIndices.data(), 3 * sizeof(int),
            static_cast<int>(vertices.size()), data.meshVertices.data(), 3 * sizeof(btScalar));
        data.meshShape = std::make_unique<btBvhTriangleMeshShape>(data.mesh.get(), true);
        data.shape = data.meshShape.get();
    } else {
        data.shape = &shapes_.Acquire(shape);
    }
    if (proxy.object != nullptr) {
        proxy.object->setCollisionShape(data.shape);
    }
    ReleaseShape(proxy);
    proxy.data = std::move(data);
    proxy.shape = shape;
    proxy.scale = scale;
}

void BulletWorld::ReleaseShape(PhysicsProxy& proxy) {
    if (proxy.data.shape != nullptr && proxy.shape.kind != ColliderShape::Kind::Mesh) {
        shapes_.Release(proxy.shape);
    }
    proxy.data = ShapeData{};
}

void BulletWorld::DestroyProxy(PhysicsProxy& proxy, bool rebind) {
    RemoveFromWorld(proxy);
    Unlist(proxy, rebind);
    FreeProxy(proxy);
}

void BulletWorld::AddCollider(Collider& collider) {
    if (collider.proxy_ != nullptr || !collider.HasShape()) {
        return;
    }
    PhysicsProxy& proxy = CreateProxy(&collider, nullptr, collider.GetTransform());
    collider.proxy_ = &proxy;
    // A body that so far had nothing to simulate takes this collider.
    RigidBody* body = collider.GetObject().GetComponent<RigidBody>();
    if (body != nullptr && body->proxy_ != nullptr && body->proxy_->collider == nullptr && !proxy.selfMoved &&
        proxy.shape.kind != ColliderShape::Kind::Mesh) {
        DestroyProxy(*body->proxy_, true);
        proxy.body = body;
        body->proxy_ = &proxy;
    }
    Configure(proxy);
    AddToWorld(proxy);
}

void BulletWorld::RemoveCollider(Collider& collider, bool rebind) {
    if (!rebind && collider.parked_ != nullptr) {
        FreeProxy(*std::exchange(collider.parked_, nullptr));
    }
    PhysicsProxy* proxy = collider.proxy_;
    if (proxy == nullptr) {
        return;
    }
    RigidBody* body = proxy->body;
    const int32_t colliderId = proxy->colliderId;
    if (rebind) {
        // Switched off: kept aside for when it is switched on again.
        RemoveFromWorld(*proxy);
        Unlist(*proxy, true);
        proxy->body = nullptr;
        collider.parked_ = proxy;
    } else {
        DestroyProxy(*proxy, false);
    }
    dispatcher_->ForgetPairs(colliderId);
    collider.proxy_ = nullptr;
    if (body != nullptr) {
        body->proxy_ = nullptr;
        if (rebind) {
            AttachBody(*body);
        }
    }
}

void BulletWorld::AddBody(RigidBody& body) {
    if (body.proxy_ == nullptr) {
        AttachBody(body);
    }
}

void BulletWorld::AttachBody(RigidBody& body) {
    for (const std::unique_ptr<Component>& component : body.GetObject().Components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        PhysicsProxy* proxy = collider != nullptr ? collider->proxy_ : nullptr;
        if (proxy != nullptr && proxy->body == nullptr && !proxy->selfMoved &&
            proxy->shape.kind != ColliderShape::Kind::Mesh) {
            RemoveFromWorld(*proxy);
            proxy->body = &body;
            body.proxy_ = proxy;
            Configure(*proxy);
            AddToWorld(*proxy);
            return;
        }
    }
    PhysicsProxy& standIn = CreateProxy(nullptr, &body, body.GetTransform());
    body.proxy_ = &standIn;
    Configure(standIn);
    AddToWorld(standIn);
}

void BulletWorld::RemoveBody(RigidBody& body, bool rebind) {
    // The collider left behind stays where it is, as a collider that nothing moves.
    PhysicsProxy* proxy = body.proxy_;
    if (proxy == nullptr) {
        return;
    }
    body.proxy_ = nullptr;
    if (proxy->collider == nullptr) {
        DestroyProxy(*proxy, rebind);
        return;
    }
    RemoveFromWorld(*proxy);
    proxy->body = nullptr;
    Configure(*proxy);
    AddToWorld(*proxy);
}

void BulletWorld::RebuildShape(Collider& collider) {
    PhysicsProxy* proxy = collider.proxy_;
    if (proxy == nullptr) {
        return;
    }
    const glm::vec3 scale = proxy->transform->GetLossyScale();
    const ColliderShape shape = collider.Shape(scale); // throws before anything changes
    RemoveFromWorld(*proxy);
    BuildShape(*proxy, shape, scale);
    proxy->trigger = collider.IsTrigger();
    Configure(*proxy);
    AddToWorld(*proxy);
    PlaceAtTransform(*proxy);
}

void BulletWorld::Reconfigure(PhysicsProxy& proxy) {
    RemoveFromWorld(proxy);
    if (proxy.collider != nullptr && proxy.trigger != proxy.collider->IsTrigger()) {
        proxy.trigger = proxy.collider->IsTrigger();
        dispatcher_->ForgetPairs(proxy.colliderId);
    }
    Configure(proxy);
    AddToWorld(proxy);
}

void BulletWorld::Configure(PhysicsProxy& proxy) {
    btRigidBody& object = *proxy.object;
    const bool dynamic = IsDynamic(proxy);
    int flags = object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!dynamic && (proxy.body != nullptr || proxy.selfMoved)) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (proxy.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        const float mass = proxy.body->Mass();
        if (proxy.collider != nullptr) {
            proxy.data.shape->calculateLocalInertia(mass, inertia);
        }
        object.setMassProps(mass, inertia);
    } else {
        object.setMassProps(0.0f, inertia);
    }
    object.updateInertiaTensor();
    // Each body carries its own gravity, so that switching it off is a per-body setting; the gyroscopic term
    // (tumbling objects precessing) costs a tenth of a step and shows in nothing this game throws.
    object.setFlags((object.getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                    ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    const bool falls = dynamic && proxy.body->UseGravity();
    object.setGravity(falls ? ToBullet(gravity_) : btVector3(0, 0, 0));
    if (dynamic) {
        object.setLinearVelocity(ToBullet(proxy.body->velocity_));
        object.setAngularVelocity(ToBullet(proxy.body->angularVelocity_));
    } else {
        object.setLinearVelocity(btVector3(0, 0, 0));
        object.setAngularVelocity(btVector3(0, 0, 0));
    }
    object.clearForces();
}

void BulletWorld::AddToWorld(PhysicsProxy& proxy) {
    const int group = GroupOf(proxy);
    world_->addRigidBody(proxy.object, group, MaskOf(group));
    if (IsDynamic(proxy)) {
        proxy.movingIndex = moving_.size();
        moving_.push_back(&proxy);
        if (proxy.body->pendingAcceleration_ != glm::vec3(0.0f)) {
            Push(proxy); // given while it did not move
        }
    }
    if (proxy.collider != nullptr) {
        const WorldBox box = BoxOf(proxy);
        rayGrid_.Insert(proxy, box.low, box.high);
    }
    // Solid colliders that nothing moves may sleep; everything else must stay awake to see its contacts.
    const bool resting = proxy.body == nullptr && !proxy.selfMoved && !proxy.trigger;
    if (!resting) {
        proxy.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    world_->updateSingleAabb(proxy.object);
}

void BulletWorld::RemoveFromWorld(PhysicsProxy& proxy) {
    rayGrid_.Remove(proxy);
    // By the place it was listed at: the body may have stopped being dynamic since.
    if (proxy.movingIndex != PhysicsProxy::kNotMoving) {
        // The body holds its velocities again, and keeps forces not yet applied for when it moves again.
        proxy.body->velocity_ = ToGlm(proxy.object->getLinearVelocity());
        proxy.body->angularVelocity_ = ToGlm(proxy.object->getAngularVelocity());
        if (proxy.pushed) {
            pushed_.erase(std::find(pushed_.begin(), pushed_.end(), &proxy));
            proxy.pushed = false;
        }
        moving_[proxy.movingIndex] = moving_.back();
        moving_[proxy.movingIndex]->movingIndex = proxy.movingIndex;
        moving_.pop_back();
        proxy.movingIndex = PhysicsProxy::kNotMoving;
    }
    if (proxy.object != nullptr && proxy.object->isInWorld()) {
        world_->removeRigidBody(proxy.object);
    }
}

void BulletWorld::Push(PhysicsProxy& proxy) {
    if (proxy.movingIndex != PhysicsProxy::kNotMoving && !proxy.pushed) {
        proxy.pushed = true;
        pushed_.push_back(&proxy);
    }
}

void BulletWorld::SetGravity(const glm::vec3& gravity) {
    if (gravity == gravity_) {
        return;
    }
    gravity_ = gravity;
    for (PhysicsProxy* proxy : proxies_) {
        if (IsDynamic(*proxy) && proxy->body->UseGravity()) {
            proxy->object->setGravity(ToBullet(gravity_));
        }
    }
}

// ---------------------------------------------------------------- step

void BulletWorld::Place(PhysicsProxy& proxy, const ShapePose& pose) {
    const btTransform transform(ToBullet(pose.rotation), ToBullet(pose.position));
    if (transform == proxy.object->getWorldTransform() &&
        transform == proxy.object->getInterpolationWorldTransform()) {
        return; // already there (an object turned to the way it faced): its box and its grid cells stand
    }
    proxy.object->setWorldTransform(transform);
    proxy.object->setInterpolationWorldTransform(transform);
    proxy.simulatedPose = transform;
    RefreshBox(proxy);
}

void BulletWorld::RefreshBox(PhysicsProxy& proxy) {
    btRigidBody& object = *proxy.object;
    if (!object.isInWorld()) {
        return; // its box is made when it goes in
    }
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    // What Bullet's own refresh of one box does, without working the box out a second time for the grid: the
    // contact margin around it (a placed object's two transforms are one, so a moving body's sweep adds
    // nothing), and a box beyond all reason on a moving object left to Bullet to refuse.
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const btVector3 broadLow = low - margin;
    const btVector3 broadHigh = high + margin;
    if (object.isStaticObject() || (broadHigh - broadLow).length2() < btScalar(1e12)) {
        broadphase_->setAabb(object.getBroadphaseHandle(), broadLow, broadHigh, dispatcher_.get());
    } else {
        world_->updateSingleAabb(&object);
    }
    if (proxy.cells.listed) {
        rayGrid_.Move(proxy, ToGlm(low), ToGlm(high));
    }
}

void BulletWorld::PlaceAtTransform(PhysicsProxy& proxy) {
    const Transform& transform = *proxy.transform;
    proxy.writtenPosition = transform.GetPosition();
    proxy.writtenRotation = transform.GetRotation();
    Place(proxy, PoseOf(proxy.shape, proxy.writtenPosition, proxy.writtenRotation));
}

void BulletWorld::MoveInGrid(PhysicsProxy& proxy) {
    if (proxy.cells.listed) {
        const WorldBox box = BoxOf(proxy);
        rayGrid_.Move(proxy, box.low, box.high);
    }
}

void BulletWorld::SyncTransforms() {
    // Only the proxies whose objects moved (themselves, through an ancestor or by a new parent) since the
    // last sync. Two colliders of one object share its transform, so the flags are cleared only once every
    // proxy has looked at them.
    moves_.Take(changed_);
    for (TransformWatch* changed : changed_) {
        PhysicsProxy& proxy = static_cast<PhysicsProxy&>(*changed);
        const Transform& transform = *proxy.transform;
        if (IsDynamic(proxy) && transform.GetPosition() == proxy.writtenPosition &&
            transform.GetRotation() == proxy.writtenRotation) {
            continue; // only our own write-back
        }
        if (proxy.collider != nullptr && transform.GetLossyScale() != proxy.scale) {
            try {
                RebuildShape(*proxy.collider);
                continue;
            } catch (const Error& error) {
                Log::Error(std::string(error.TypeName()) + ": " + error.what());
            }
        }
        PlaceAtTransform(proxy);
    }
    for (TransformWatch* changed : changed_) {
        changed->Watched()->ClearChanged();
    }
}

void BulletWorld::Step(float deltaTime) {
    // Moving bodies keep their velocities in their simulation objects: only forces are taken in.
    for (PhysicsProxy* proxy : pushed_) {
        RigidBody& body = *proxy->body;
        const glm::vec3 velocity = ToGlm(proxy->object->getLinearVelocity());
        proxy->object->setLinearVelocity(ToBullet(velocity + body.pendingAcceleration_ * deltaTime));
        body.pendingAcceleration_ = glm::vec3(0.0f);
        proxy->pushed = false;
    }
    pushed_.clear();
    {
        const TriggerDispatcher::Listening listening(*dispatcher_);
        world_->stepSimulation(deltaTime, 0);
    }
    WriteBack();
    dispatcher_->CollectNewContacts();
}

void BulletWorld::WriteBack() {
    for (PhysicsProxy* moving : moving_) {
        PhysicsProxy& proxy = *moving;
        const btRigidBody& object = *proxy.object;
        if (object.getWorldTransform() == proxy.simulatedPose) {
            continue; // at rest: its object, the ray grid and the next sync have nothing to do
        }
        proxy.simulatedPose = object.getWorldTransform();
        const WorldPose pose = PoseOfObject(object);
        Transform& transform = *proxy.transform;
        transform.SetPositionAndRotation(pose.position - pose.rotation * proxy.shape.center, pose.rotation);
        proxy.writtenPosition = transform.GetPosition();
        proxy.writtenRotation = transform.GetRotation();
        MoveInGrid(proxy);
    }
}

glm::vec3 BulletWorld::Penetration(PhysicsProxy& self, const glm::vec3& center) {
    Place(self, {center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
    return queries_.PushOut(self);
}

} // namespace engine::detail
