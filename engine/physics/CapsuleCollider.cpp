/*
 * Turns a capsule's centre, radius, total height and axis into the scaled ColliderShape the
 * physics world builds from. Setters check a value before storing it, and Shape checks all four
 * again because reflection is given the fields themselves, not the setters.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

ColliderShape CapsuleShape(const glm::vec3& center, float radius, float height, int axis,
                           const glm::vec3& lossyScale) {
    // Sizes ignore the sign of the scale, while the centre keeps it and so is mirrored with the
    // object.
    const glm::vec3 scale = glm::abs(lossyScale);
    const int across1 = (axis + 1) % 3;
    const int across2 = (axis + 2) % 3;
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = axis;
    shape.center = center * lossyScale;
    // The cross-section stays round, so the larger scale across wins: radius 0.5, height 2 along Y
    // at scale (2, 3, 1) give radius 1 and halfLength 3 - 1 = 2.
    shape.radius = radius * std::max(scale[across1], scale[across2]);
    // A capsule shorter than its width is a ball.
    shape.halfLength = std::max(0.0f, height * scale[axis] * 0.5f - shape.radius);
    return shape;
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = CheckedPoint("center", center);
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = CheckedSize("radius", radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = CheckedSize("height", height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    // Called only to throw before direction_ changes.
    CheckedAxis(direction);
    direction_ = direction;
    ShapeChanged();
}

int CapsuleCollider::CheckedAxis(CapsuleDirection direction) const {
    const auto axis = static_cast<int32_t>(direction);
    // The enum can hold any int32_t, and CapsuleShape indexes the scale with this value.
    if (axis < 0 || axis > 2) {
        ThrowBadField("direction", "must be 0 (x), 1 (y) or 2 (z) (is " + std::to_string(axis) + ")");
    }
    return axis;
}

ColliderShape CapsuleCollider::Shape(const glm::vec3& lossyScale) const {
    return CapsuleShape(CheckedPoint("center", center_), CheckedSize("radius", radius_),
                        CheckedSize("height", height_), CheckedAxis(direction_), lossyScale);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

} // namespace engine
