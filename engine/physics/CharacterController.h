#pragma once
// An upright capsule that walks by displacements: it slides along walls and obstacles, climbs steps up to its
// step offset, keeps to the ground it stands on, and never falls on its own. It has no rigid body; dynamic
// bodies and triggers meet it like any other collider.
#include "engine/physics/Collider.h"

#include <cstdint>

namespace engine {

enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(flag)) != 0;
}

class CharacterController final : public Collider {
public:
    // Moves by the displacement as far as the world lets it; what it touched on the way.
    CollisionFlags Move(const glm::vec3& motion);
    // The last move's displacement over that frame's time.
    glm::vec3 Velocity() const { return velocity_; }
    // Whether the last move ended standing on walkable ground.
    bool IsGrounded() const { return grounded_; }

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // The steepest ground in degrees that counts as floor.
    float SlopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float height);

    ColliderShape Shape(const glm::vec3& lossyScale) const override;

    static void Reflect(TypeBuilder<CharacterController>& type);

private:
    float CheckedSlope(float degrees) const;

    // Limits in brackets: a value outside them is refused with an error naming the field, by the setter and
    // by the data check.
    glm::vec3 center_{0.0f};   // [finite]
    float radius_ = 0.5f;      // [finite, >= 0]
    float height_ = 2.0f;      // [finite, >= 0]
    float slopeLimit_ = 45.0f; // [0 .. 90] degrees
    float stepOffset_ = 0.3f;  // [finite, >= 0]
    glm::vec3 velocity_{0.0f};
    bool grounded_ = false;
};

} // namespace engine
