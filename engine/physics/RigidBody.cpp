/*
 * Holds a body's mass, flags and velocities, and passes changes on to the Bullet world while the
 * body is in it. Enabling adds it to the world and disabling removes it; in between, proxy_ links
 * it to its simulation object. Velocities live in that object while it moves the body and in the
 * fields otherwise, so they are read and written through SimulatedObject. Continuous forces are
 * gathered as accelerations for the next step, while impulses change the velocity at once.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Runtime.h"
#include "engine/core/SettingError.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

namespace engine {

namespace {
// Serves both the data check and OnEnable, so a mass that came from data meets the same limit as
// one given to SetMass.
void CheckMass(const RigidBody& body) {
    if (!std::isfinite(body.Mass()) || body.Mass() <= 0.0f) {
        throw SettingError(SettingOwner("RigidBody", body), "mass",
                           "must be a finite number above 0 (is " + std::to_string(body.Mass()) + ")");
    }
}

glm::vec3 CheckedVector(const char* what, const glm::vec3& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        throw ArgumentError(std::string("the ") + what + " of a rigid body must be finite");
    }
    return v;
}
} // namespace

RigidBody::~RigidBody() {
    // Freed at shutdown without a disable step: leave the world without touching the object.
    if (system_ != nullptr) {
        system_->World().RemoveBody(*this, false);
    }
}

void RigidBody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        throw ArgumentError("the mass of the rigid body on '" + GetObject().GetName() +
                            "' must be a finite number above 0 (is " + std::to_string(mass) + ")");
    }
    mass_ = mass;
    Reconfigure();
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    Reconfigure();
}

void RigidBody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    Reconfigure();
}

void RigidBody::SetDetectCollisions(bool detect) {
    detectCollisions_ = detect;
    Reconfigure();
}

btRigidBody* RigidBody::SimulatedObject() const {
    // Null both outside the world and when the proxy is not among the moving ones; callers then
    // fall back on the fields.
    return proxy_ != nullptr && proxy_->movingIndex != detail::PhysicsProxy::kNotMoving ? proxy_->object
                                                                                        : nullptr;
}

glm::vec3 RigidBody::Velocity() const {
    const btRigidBody* object = SimulatedObject();
    return object != nullptr ? detail::ToGlm(object->getLinearVelocity()) : velocity_;
}

glm::vec3 RigidBody::AngularVelocity() const {
    const btRigidBody* object = SimulatedObject();
    return object != nullptr ? detail::ToGlm(object->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::PutVelocity(const glm::vec3& velocity) {
    // The field is written even while simulating, so it holds the last velocity set, not the one
    // the step has since reached.
    velocity_ = velocity;
    if (btRigidBody* object = SimulatedObject()) {
        object->setLinearVelocity(detail::ToBullet(velocity));
    }
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    PutVelocity(CheckedVector("velocity", velocity));
}

void RigidBody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    angularVelocity_ = CheckedVector("angular velocity", angularVelocity);
    if (btRigidBody* object = SimulatedObject()) {
        object->setAngularVelocity(detail::ToBullet(angularVelocity_));
    }
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Checked before the switch, so a force that is not finite changes nothing in any mode.
    CheckedVector("force", force);
    switch (mode) {
    case ForceMode::Force:
        // Divided by the mass at the time of the call: 10 N on 2 kg adds 5 m/s². A later SetMass
        // does not rescale what is already pending.
        pendingAcceleration_ += force / mass_;
        break;
    case ForceMode::Acceleration:
        pendingAcceleration_ += force;
        break;
    case ForceMode::Impulse:
        // Builds on the current velocity, so impulses add up: 10 Ns on 2 kg adds 5 m/s right away.
        // It returns early because nothing is left pending for the step.
        PutVelocity(Velocity() + force / mass_);
        return;
    case ForceMode::VelocityChange:
        PutVelocity(Velocity() + force);
        return;
    default:
        throw ArgumentError("unknown force mode " + std::to_string(static_cast<int32_t>(mode)));
    }
    // Outside the world there is nothing to notify, and the acceleration just stays in the field.
    if (proxy_ != nullptr) {
        system_->World().Push(*proxy_);
    }
}

void RigidBody::OnEnable() {
    // Throws before the world is touched, so a body with a bad mass is not added.
    CheckMass(*this);
    PhysicsSystem& system = GetObject().GetRuntime().GetSystem<PhysicsSystem>();
    system_ = &system;
    system.World().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (system_ != nullptr) {
        system_->World().RemoveBody(*this, true);
    }
}

void RigidBody::Reconfigure() {
    // Setters may be called before the body is enabled; the fields then simply wait for AddBody. A
    // proxy implies that system_ is set, as OnEnable stores it before adding the body.
    if (proxy_ != nullptr) {
        system_->World().Reconfigure(*proxy_);
    }
}

void RigidBody::Reflect(TypeBuilder<RigidBody>& type) {
    type.Field("mass", &RigidBody::mass_)
        .Field("useGravity", &RigidBody::useGravity_)
        .Field("isKinematic", &RigidBody::isKinematic_)
        .Validate(&CheckMass);
}

} // namespace engine
