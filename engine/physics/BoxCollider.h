#pragma once
// A box around a point of its object, turned and scaled with it.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& size);

    ColliderShape Shape(const glm::vec3& lossyScale) const override;

    static void Reflect(TypeBuilder<BoxCollider>& type);

private:
    // Limits in brackets: a value outside them is refused with an error naming the field, by the setter and
    // by the data check.
    glm::vec3 center_{0.0f}; // [finite]
    glm::vec3 size_{1.0f};   // [finite, >= 0 on each axis]
};

} // namespace engine
