/*
 * Carries a collider in and out of the physics world and passes its changes on. Enabling stores
 * the system and asks its world to add the collider; from then on a non-null proxy_ means it is in
 * the world, and setters use that to choose between updating the simulation and just storing the
 * value. Nothing here clears system_ on disable, so the destructor still reaches the world for a
 * collider that is switched off.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/core/SettingError.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

namespace engine {

Collider::~Collider() {
    // Freed at shutdown without a disable step: leave the world without touching the object.
    if (system_ != nullptr) {
        system_->World().RemoveCollider(*this, false);
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) {
        return;
    }
    isTrigger_ = trigger;
    if (proxy_ != nullptr) {
        system_->World().Reconfigure(*proxy_);
    }
}

Bounds Collider::GetBounds() const {
    const Transform& transform = GetTransform();
    // Built from the transform as it is now, not from the simulation, so it also works for a
    // collider outside the world; unusable data throws here.
    const ColliderShape shape = Shape(transform.GetLossyScale());
    return BoundsOf(shape, PoseOf(shape, transform));
}

RigidBody* Collider::AttachedRigidBody() const {
    return proxy_ != nullptr ? proxy_->body : nullptr;
}

void Collider::OnEnable() {
    PhysicsSystem& system = GetObject().GetRuntime().GetSystem<PhysicsSystem>();
    // Stored before the add, so that ShapeChanged can try again later if the collider does not get
    // in now.
    system_ = &system;
    system.World().AddCollider(*this);
}

void Collider::OnDisable() {
    if (system_ != nullptr) {
        system_->World().RemoveCollider(*this, true);
    }
}

void Collider::ShapeChanged() {
    // A mesh that loses its last triangle leaves the world here, and the last branch brings it
    // back once it has triangles again.
    if (proxy_ != nullptr && !HasShape()) {
        system_->World().RemoveCollider(*this, true);
    } else if (proxy_ != nullptr) {
        system_->World().RebuildShape(*this);
    } else if (system_ != nullptr && IsActiveAndEnabled()) {
        system_->World().AddCollider(*this); // it had nothing to collide with, or data it could not use
    }
}

void Collider::ThrowBadField(const char* field, const std::string& problem) const {
    const TypeInfo* type = TypeRegistry::Instance().TypeOf(*this);
    throw SettingError(SettingOwner(type != nullptr ? type->name : "Collider", *this), field, problem);
}

float Collider::CheckedSize(const char* field, float value) const {
    // NaN < 0 is false, so the sign test alone would let NaN through.
    if (!std::isfinite(value) || value < 0.0f) {
        ThrowBadField(field, "must be a finite size not below 0 (is " + std::to_string(value) + ")");
    }
    return value;
}

glm::vec3 Collider::CheckedSize(const char* field, const glm::vec3& value) const {
    for (int i = 0; i < 3; ++i) {
        CheckedSize(field, value[i]);
    }
    return value;
}

glm::vec3 Collider::CheckedPoint(const char* field, const glm::vec3& value) const {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(value[i])) {
            ThrowBadField(field, "must be a finite point");
        }
    }
    return value;
}

void Collider::Reflect(TypeBuilder<Collider>& type) {
    // Every collider's settings are usable when its shape can be made from them.
    type.Field("isTrigger", &Collider::isTrigger_).Validate([](const Collider& collider) {
        collider.Shape(glm::vec3(1.0f));
    });
}

} // namespace engine
