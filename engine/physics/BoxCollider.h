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
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

} // namespace engine
