/*
 * Turns a box, a plane or a triangle list into world-space triangles for the navigation mesh. The
 * setters only store values; CheckSettings judges them, both as the validator registered in
 * Reflect and at the start of AppendTriangles. The triangles go onto the end of the caller's two
 * lists, so several markers can share them as long as every new vertex number is offset by the
 * vertices already there.
 */
#include "engine/nav/NavigationStatic.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/SettingError.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/nav/NavSystem.h"

#include <array>
#include <cmath>
#include <glm/mat4x4.hpp>

namespace engine {

namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Appends a flat quad as two triangles turned so that their cross products point along `outward`.
void AppendQuad(const std::array<glm::vec3, 4>& corners, const glm::vec3& outward,
                std::vector<float>& vertices, std::vector<int>& triangles) {
    // Three floats make a vertex, so 24 floats already in the list make 8 the number of this
    // quad's first corner.
    const int first = static_cast<int>(vertices.size() / 3);
    for (const glm::vec3& corner : corners) {
        vertices.insert(vertices.end(), {corner.x, corner.y, corner.z});
    }
    // (0, 1, 2) and (0, 2, 3) wind the same way round the quad; (0, 2, 1) and (0, 3, 2) the other way.
    if (glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), outward) >= 0.0f) {
        // A quad without area gives a product of 0 and lands here too; its winding makes no
        // difference.
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    } else {
        triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
}

} // namespace

// Stores without checking. Vertices and indices of an earlier SetMesh stay, but are neither
// checked nor used while the shape is a box or a plane.
void NavigationStatic::SetBox(const glm::vec3& center, const glm::vec3& size) {
    shape_ = NavShape::Box;
    center_ = center;
    size_ = size;
}

void NavigationStatic::SetPlane(const glm::vec3& center, const glm::vec3& size) {
    shape_ = NavShape::Plane;
    center_ = center;
    size_ = size;
}

// Centre and size keep their values and must still pass CheckSettings, though a mesh makes no use
// of them.
void NavigationStatic::SetMesh(std::vector<glm::vec3> vertices, std::vector<int32_t> indices) {
    shape_ = NavShape::Mesh;
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
}

void NavigationStatic::CheckSettings(const NavigationStatic& marker) {
    // Only builds the error, so that each throw stays visible at its check.
    auto bad = [&](const char* field, const std::string& problem) {
        return SettingError(SettingOwner("NavigationStatic", marker), field, problem);
    };
    if (!IsInEnumRange(marker.shape_)) {
        throw bad("shape", "must be 0 (box), 1 (plane) or 2 (mesh) (is " +
                               std::to_string(static_cast<int32_t>(marker.shape_)) + ")");
    }
    if (!IsFinite(marker.center_)) {
        throw bad("center", "must be a finite point");
    }
    const glm::vec3& size = marker.size_;
    if (!IsFinite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
        throw bad("size", "must be finite and not below 0");
    }
    // The lists matter to a mesh alone, so leftovers in them cannot fail a box or a plane.
    if (marker.shape_ != NavShape::Mesh) {
        return;
    }
    // Seven indices leave a remainder of 1 and are refused; an empty list passes and yields no
    // triangles.
    if (marker.indices_.size() % 3 != 0) {
        throw bad("indices", "must hold three entries per triangle (holds " +
                                 std::to_string(marker.indices_.size()) + ")");
    }
    // With 4 vertices, 0 to 3 pass and 4 is refused. AppendTriangles relies on this, as it copies
    // the indices without looking at them.
    for (const int32_t index : marker.indices_) {
        if (index < 0 || static_cast<size_t>(index) >= marker.vertices_.size()) {
            throw bad("indices", "refers to vertex " + std::to_string(index) + " of " +
                                     std::to_string(marker.vertices_.size()));
        }
    }
    for (const glm::vec3& vertex : marker.vertices_) {
        if (!IsFinite(vertex)) {
            throw bad("vertices", "must be finite points");
        }
    }
}

void NavigationStatic::AppendTriangles(std::vector<float>& vertices, std::vector<int>& triangles) const {
    CheckSettings(*this); // values set by code since the data was checked
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    auto world = [&](const glm::vec3& local) {
        return glm::vec3(toWorld * glm::vec4(local, 1.0f));
    };
    const glm::vec3 half = size_ * 0.5f;
    switch (shape_) {
    case NavShape::Box: {
        const glm::vec3 middle = world(center_);
        // Each axis gives two faces of four corners, so a box adds 24 vertices and 12 triangles.
        // With size (2, 4, 6) around the origin, axis 0 and side -1 give (-1, -2, -3), (-1, 2,
        // -3), (-1, 2, 3) and (-1, -2, 3).
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            for (const float side : {-1.0f, 1.0f}) {
                std::array<glm::vec3, 4> corners;
                const float signsU[4] = {-1, 1, 1, -1};
                const float signsV[4] = {-1, -1, 1, 1};
                for (int i = 0; i < 4; ++i) {
                    glm::vec3 local = center_;
                    local[axis] += side * half[axis];
                    local[u] += signsU[i] * half[u];
                    local[v] += signsV[i] * half[v];
                    corners[static_cast<size_t>(i)] = world(local);
                }
                // Corners 0 and 2 lie diagonally, so their midpoint is the middle of the face.
                // Taking the outward direction from placed points keeps it right under a mirroring
                // scale, which reverses the winding.
                const glm::vec3 faceMiddle = (corners[0] + corners[2]) * 0.5f;
                AppendQuad(corners, faceMiddle - middle, vertices, triangles);
            }
        }
        return;
    }
    case NavShape::Plane: {
        std::array<glm::vec3, 4> corners;
        const float signsX[4] = {-1, 1, 1, -1};
        const float signsZ[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            corners[static_cast<size_t>(i)] =
                world(center_ + glm::vec3(signsX[i] * half.x, 0.0f, signsZ[i] * half.z));
        }
        // The difference of two placed points drops the translation and leaves the object's up;
        // its length is irrelevant, as only the sign counts. For a 2 by 2 plane left unturned the
        // corners' cross product is (0, -4, 0), so AppendQuad reverses them.
        AppendQuad(corners, world(center_ + glm::vec3(0, 1, 0)) - world(center_), vertices, triangles);
        return;
    }
    case NavShape::Mesh: {
        // Must be read before the vertices go in: with 8 already present, index 2 of this mesh
        // becomes 10.
        const int first = static_cast<int>(vertices.size() / 3);
        for (const glm::vec3& vertex : vertices_) {
            const glm::vec3 placed = world(vertex);
            vertices.insert(vertices.end(), {placed.x, placed.y, placed.z});
        }
        for (const int32_t index : indices_) {
            triangles.push_back(first + index);
        }
        return;
    }
    }
}

void NavigationStatic::Awake() {
    GetObject().GetRuntime().GetSystem<NavSystem>();
}

// The names match those CheckSettings puts in its errors, so a renamed field has to change in both
// places.
void NavigationStatic::Reflect(TypeBuilder<NavigationStatic>& type) {
    type.Field("shape", &NavigationStatic::shape_)
        .Field("center", &NavigationStatic::center_)
        .Field("size", &NavigationStatic::size_)
        .Field("vertices", &NavigationStatic::vertices_)
        .Field("indices", &NavigationStatic::indices_)
        .Field("walkable", &NavigationStatic::walkable_)
        .Validate(&NavigationStatic::CheckSettings);
}

} // namespace engine
