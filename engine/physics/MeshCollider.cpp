/*
 * Holds a triangle mesh and hands it to physics by pointer, after Shape has checked the index
 * count, the index range and the vertices. SetMesh uses that same check to accept or refuse new
 * data.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/data/reflection/TypeRegistry.h"

#include <utility>

namespace engine {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> indices) {
    std::swap(vertices_, vertices);
    std::swap(indices_, indices);
    try {
        Shape(glm::vec3(1.0f)); // validates
    } catch (...) {
        std::swap(vertices_, vertices); // an unusable mesh changes nothing
        std::swap(indices_, indices);
        throw;
    }
    // An empty mesh passes the check, and this call then takes the collider out of the world.
    ShapeChanged();
}

ColliderShape MeshCollider::Shape(const glm::vec3& lossyScale) const {
    if (indices_.size() % 3 != 0) {
        ThrowBadField("indices",
                      "must hold three entries per triangle (holds " + std::to_string(indices_.size()) + ")");
    }
    for (const int32_t index : indices_) {
        // With 4 vertices the valid indices are 0 to 3, so 4 is refused.
        if (index < 0 || static_cast<size_t>(index) >= vertices_.size()) {
            ThrowBadField("indices", "refers to vertex " + std::to_string(index) + " of " +
                                         std::to_string(vertices_.size()));
        }
    }
    for (const glm::vec3& vertex : vertices_) {
        CheckedPoint("vertices", vertex);
    }
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    // The shape borrows these lists: it must not outlive the collider, and its contents change
    // with the next SetMesh.
    shape.vertices = &vertices_;
    shape.indices = &indices_;
    shape.meshScale = lossyScale;
    return shape;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    type.Field("vertices", &MeshCollider::vertices_).Field("indices", &MeshCollider::indices_);
}

} // namespace engine
