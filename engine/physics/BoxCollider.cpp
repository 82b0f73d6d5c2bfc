/*
 * Keeps a box's centre and size, checking them when set and again when the scaled collision shape
 * is made.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = CheckedPoint("center", center);
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = CheckedSize("size", size);
    ShapeChanged();
}

ColliderShape BoxCollider::Shape(const glm::vec3& lossyScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = CheckedPoint("center", center_) * lossyScale;
    // A mirroring scale moves the centre across but must not make an extent negative: size 2 at
    // scale -3 gives 3.
    shape.halfExtents = CheckedSize("size", size_) * glm::abs(lossyScale) * 0.5f;
    return shape;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

} // namespace engine
