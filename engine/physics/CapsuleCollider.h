#pragma once
// A cylinder with round ends along one of its object's axes; the height counts the ends.
#include "engine/core/EnumRange.h"
#include "engine/physics/Collider.h"

#include <cstdint>

namespace engine {

enum class CapsuleDirection : int32_t { X = 0, Y = 1, Z = 2 };
constexpr EnumRange<CapsuleDirection> EnumRangeOf(CapsuleDirection) {
    return {CapsuleDirection::X, CapsuleDirection::Z};
}

class CapsuleCollider final : public Collider {
public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

    ColliderShape Shape(const glm::vec3& lossyScale) const override;

    static void Reflect(TypeBuilder<CapsuleCollider>& type);

private:
    int CheckedAxis(CapsuleDirection direction) const;

    // Limits in brackets: a value outside them is refused with an error naming the field, by the setter and
    // by the data check.
    glm::vec3 center_{0.0f};                           // [finite]
    float radius_ = 0.5f;                              // [finite, >= 0]
    float height_ = 2.0f;                              // [finite, >= 0]; below twice the radius: a sphere
    CapsuleDirection direction_ = CapsuleDirection::Y; // [X, Y or Z]
};

// The shape of an upright or axis-aligned capsule of that total height, shared with the character controller.
ColliderShape CapsuleShape(const glm::vec3& center, float radius, float height, int axis,
                           const glm::vec3& lossyScale);

} // namespace engine
