#pragma once
// The base of every shape that takes part in physics, solid or trigger, on its object's layer. While it is
// active and enabled it stands in the physics world; a rigid body on the same object simulates it, otherwise
// it stays where its object puts it.
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

template <typename T>
class TypeBuilder;
class PhysicsSystem;
class RigidBody;

namespace detail {
class BulletWorld;
struct PhysicsProxy;
} // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports the colliders entering it and pushes nothing away.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The world box around the collider where its object stands now.
    Bounds GetBounds() const;
    // The body that simulates this collider, or null.
    RigidBody* AttachedRigidBody() const;
    // Whether the collider takes part in contacts and queries now.
    bool IsInWorld() const { return proxy_ != nullptr; }

    // The shape in the object's space with that scale applied; an ArgumentError for unusable data.
    virtual ColliderShape Shape(const glm::vec3& lossyScale) const = 0;
    // False while there is nothing to collide with (a mesh without triangles): the collider stays out.
    virtual bool HasShape() const { return true; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Collider>& type);

protected:
    Collider() = default;
    // Subclasses call this after a setting that changes the shape.
    void ShapeChanged();
    detail::PhysicsProxy* Proxy() const { return proxy_; }
    PhysicsSystem* System() const { return system_; }
    // An ArgumentError naming this collider's object and the field.
    [[noreturn]] void ThrowBadField(const char* field, const std::string& problem) const;
    // The value when it is a usable size (finite, not below 0) or point (finite); else ThrowBadField.
    float CheckedSize(const char* field, float value) const;
    glm::vec3 CheckedSize(const char* field, const glm::vec3& value) const;
    glm::vec3 CheckedPoint(const char* field, const glm::vec3& value) const;

private:
    friend class detail::BulletWorld;

    bool isTrigger_ = false;
    detail::PhysicsProxy* proxy_ = nullptr;
    // Out of the world while switched off, kept with its simulation object and shape for when it is back.
    detail::PhysicsProxy* parked_ = nullptr;
    PhysicsSystem* system_ = nullptr;
};

} // namespace engine
