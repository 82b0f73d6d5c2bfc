/*
 * Checks the plane's size and turns it into a thin box whose top face lies on the object's x-z
 * plane.
 */
#include "engine/physics/PlaneCollider.h"

#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

void PlaneCollider::SetSize(const glm::vec2& size) {
    CheckedSize("size", glm::vec3(size, 0.0f));
    size_ = size;
    ShapeChanged();
}

ColliderShape PlaneCollider::Shape(const glm::vec3& lossyScale) const {
    const glm::vec3 size = CheckedSize("size", glm::vec3(size_.x, 0.0f, size_.y)) * glm::abs(lossyScale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    // Lowered by half the thickness, so the top is at -0.25 + 0.25 = 0. Scale along y changes
    // nothing.
    shape.center = glm::vec3(0.0f, -kThickness * 0.5f, 0.0f);
    shape.halfExtents = glm::vec3(size.x, kThickness, size.z) * 0.5f;
    return shape;
}

void PlaneCollider::Reflect(TypeBuilder<PlaneCollider>& type) {
    type.Field("size", &PlaneCollider::size_);
}

} // namespace engine
