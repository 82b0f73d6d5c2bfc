#pragma once
// Makes its object move under physics: the first collider of the object that can move becomes the simulated
// shape (none: a point mass that collides with nothing), and the simulated pose is written back to the object
// after every step. A kinematic body is moved only by its object and pushes dynamic bodies aside.
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"

#include <cstdint>
#include <glm/vec3.hpp>

class btRigidBody;

namespace engine {

template <typename T>
class TypeBuilder;
class PhysicsSystem;

namespace detail {
class BulletWorld;
struct PhysicsProxy;
} // namespace detail

enum class ForceMode : int32_t {
    Force = 0,          // newtons, spread over the next step
    Acceleration = 1,   // metres per second squared over the next step, whatever the mass
    Impulse = 2,        // newton-seconds, at once
    VelocityChange = 3, // metres per second, at once, whatever the mass
};
constexpr EnumRange<ForceMode> EnumRangeOf(ForceMode) {
    return {ForceMode::Force, ForceMode::VelocityChange};
}

class RigidBody final : public Component {
public:
    ~RigidBody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Off: the body still moves, but touches nothing, triggers nothing and is found by no query.
    bool DetectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<RigidBody>& type);

private:
    friend class detail::BulletWorld;
    void Reconfigure();
    // While the body simulates its object, the simulation object holds its velocities (the step reads and
    // writes them there); the fields hold them otherwise.
    btRigidBody* SimulatedObject() const;
    void PutVelocity(const glm::vec3& velocity);

    // Limits in brackets: a value outside them is refused with an error naming the field or the call.
    float mass_ = 1.0f; // [finite, > 0]
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    glm::vec3 velocity_{0.0f};            // [finite], as are forces; see SimulatedObject
    glm::vec3 angularVelocity_{0.0f};     // [finite]
    glm::vec3 pendingAcceleration_{0.0f}; // forces of this step, as accelerations
    detail::PhysicsProxy* proxy_ = nullptr;
    PhysicsSystem* system_ = nullptr;
};

} // namespace engine
