#pragma once
// Flat ground: a rectangle of its object's x-z plane, facing up, solid for a slab below its surface so that
// fast bodies do not pass through it.
#include "engine/physics/Collider.h"

#include <glm/vec2.hpp>

namespace engine {

class PlaneCollider final : public Collider {
public:
    // Width along the object's x axis and length along its z axis.
    glm::vec2 Size() const { return size_; }
    void SetSize(const glm::vec2& size);

    ColliderShape Shape(const glm::vec3& lossyScale) const override;

    static void Reflect(TypeBuilder<PlaneCollider>& type);

    static constexpr float kThickness = 0.5f;

private:
    // Limits in brackets: a value outside them is refused with an error naming the field, by the setter and
    // by the data check.
    glm::vec2 size_{10.0f, 10.0f}; // [finite, >= 0 on each axis]
};

} // namespace engine
