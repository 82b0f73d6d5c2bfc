#pragma once
// A ball around a point of its object; its radius scales with the object's largest scale axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape Shape(const glm::vec3& lossyScale) const override;

    static void Reflect(TypeBuilder<SphereCollider>& type);

private:
    // Limits in brackets: a value outside them is refused with an error naming the field, by the setter and
    // by the data check.
    glm::vec3 center_{0.0f}; // [finite]
    float radius_ = 0.5f;    // [finite, >= 0]
};

} // namespace engine
