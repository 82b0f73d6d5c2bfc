/*
 * Checks a ball's centre and radius and combines them with the object's scale into a collider
 * shape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = CheckedPoint("center", center);
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = CheckedSize("radius", radius);
    ShapeChanged();
}

ColliderShape SphereCollider::Shape(const glm::vec3& lossyScale) const {
    const glm::vec3 scale = glm::abs(lossyScale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // The centre keeps the scale's sign, so a negative axis mirrors it, while the radius uses
    // magnitudes: scale (-2, 1, 1) takes centre (1, 0, 0) to (-2, 0, 0) and radius 0.5 to 1.
    shape.center = CheckedPoint("center", center_) * lossyScale;
    shape.radius = CheckedSize("radius", radius_) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}

} // namespace engine
