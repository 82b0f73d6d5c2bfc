#pragma once
// Static level geometry as a triangle list in its object's space (three indices per triangle). A rigid body
// never simulates it: it stays where its object is put. Without triangles it collides with nothing.
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

class MeshCollider final : public Collider {
public:
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<int32_t>& Indices() const { return indices_; }
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> indices);

    ColliderShape Shape(const glm::vec3& lossyScale) const override;
    bool HasShape() const override { return !indices_.empty(); }

    static void Reflect(TypeBuilder<MeshCollider>& type);

private:
    // Limits in brackets: a value outside them is refused with an error naming the field, by the setter and
    // by the data check.
    std::vector<glm::vec3> vertices_; // [finite]
    std::vector<int32_t> indices_;    // [three a triangle, each 0 .. vertex count - 1]
};

} // namespace engine
