#pragma once
// What the physics world keeps for each collider in it (and for each body that has none): the simulation
// object, the shape it was built from and where the ray grid lists it. Internal to the physics module; the
// world keeps proxies in slots that it reuses, and a switched-off collider keeps its own for when it is back.
#include "engine/core/TransformChanges.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RayGrid.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace engine::detail {

// The simulation shape a proxy uses: a primitive shared through the world's shape library, or a mesh of its
// own with the triangle data it reads from. A body's stand-in has none: it uses the world's one empty shape.
struct ShapeData {
    btCollisionShape* shape = nullptr;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> meshShape;
};

// Its watch on the transform lists it for the next sync when its object moves.
struct PhysicsProxy : TransformWatch {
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
    bool pushed = false; // listed for the forces its body was given since the last step
    ShapeData data;
    btRigidBody* object = nullptr; // in the world's pool of bodies, made anew each time the proxy is used
    GridCells cells;               // where the ray grid lists it
    uint64_t rayTrace = 0;         // the last ray that tried it
};

inline const PhysicsProxy& ProxyOf(const btCollisionObject* object) {
    return *static_cast<const PhysicsProxy*>(object->getUserPointer());
}

inline bool IsDynamic(const PhysicsProxy& proxy) {
    return proxy.body != nullptr && !proxy.body->IsKinematic();
}

// Whether the proxy takes part in contacts and queries.
inline bool Collides(const PhysicsProxy& proxy) {
    return proxy.collider != nullptr && (proxy.body == nullptr || proxy.body->DetectCollisions());
}

inline btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// A simulation object's pose.
struct WorldPose {
    glm::vec3 position;
    glm::quat rotation;
};

inline WorldPose PoseOfObject(const btCollisionObject& object) {
    const btTransform& t = object.getWorldTransform();
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

} // namespace engine::detail
