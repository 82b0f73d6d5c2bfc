#include "engine/view/ShapeMeshes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Adds the triangle wound about its outward side; `stretch` pulls capsule halves apart for the test, so
// that the band between them is not flat while its winding is chosen.
void AddTriangle(MeshData& mesh, uint16_t a, uint16_t b, uint16_t c, float stretch) {
    auto at = [&](uint16_t i) {
        const MeshVertex& v = mesh.vertices[i];
        return v.position + glm::vec3(0.0f, v.side * stretch, 0.0f);
    };
    const glm::vec3 pa = at(a);
    const glm::vec3 pb = at(b);
    const glm::vec3 pc = at(c);
    const glm::vec3 facing = glm::cross(pb - pa, pc - pa);
    if (glm::dot(facing, facing) < 1e-12f) {
        return; // collapsed at a pole
    }
    // Every mesh here is convex around the origin, so outward is away from it.
    if (glm::dot(facing, pa + pb + pc) < 0.0f) {
        std::swap(b, c);
    }
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Rings of a sphere from the top pole down; a capsule repeats its equator for the lower half.
MeshData MakeRoundMesh(int segments, int rings, bool splitEquator) {
    MeshData mesh;
    const int equator = rings / 2;
    std::vector<int> ringStart;
    for (int ring = 0; ring <= rings; ++ring) {
        const int copies = splitEquator && ring == equator ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            ringStart.push_back(static_cast<int>(mesh.vertices.size()));
            const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
            float side = 0.0f;
            if (splitEquator) {
                side = ring < equator || (ring == equator && copy == 0) ? 1.0f : -1.0f;
            }
            for (int segment = 0; segment <= segments; ++segment) {
                const float azimuth = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
                const glm::vec3 normal(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                       std::sin(polar) * std::sin(azimuth));
                mesh.vertices.push_back({normal, normal, side});
            }
        }
    }
    for (size_t band = 0; band + 1 < ringStart.size(); ++band) {
        for (int segment = 0; segment < segments; ++segment) {
            const auto a = static_cast<uint16_t>(ringStart[band] + segment);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(ringStart[band + 1] + segment);
            const auto d = static_cast<uint16_t>(c + 1);
            AddTriangle(mesh, a, c, b, 1.0f);
            AddTriangle(mesh, b, c, d, 1.0f);
        }
    }
    return mesh;
}

} // namespace

MeshData MakeBoxMesh() {
    MeshData mesh;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& normal : normals) {
        // Two axes across the face.
        const glm::vec3 u = std::fabs(normal.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(normal, u);
        const auto first = static_cast<uint16_t>(mesh.vertices.size());
        for (const glm::vec2 corner :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            mesh.vertices.push_back({(normal + u * corner.x + v * corner.y) * 0.5f, normal, 0.0f});
        }
        AddTriangle(mesh, first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), 0.0f);
        AddTriangle(mesh, first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3), 0.0f);
    }
    return mesh;
}

MeshData MakeSphereMesh(int segments, int rings) {
    return MakeRoundMesh(segments, rings, false);
}

MeshData MakeCapsuleMesh(int segments, int rings) {
    return MakeRoundMesh(segments, rings, true);
}

MeshData MakePlaneMesh() {
    MeshData mesh;
    const glm::vec3 up(0, 1, 0);
    for (const glm::vec2 corner :
         {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
        mesh.vertices.push_back({glm::vec3(corner.x, 0.0f, corner.y), up, 0.0f});
    }
    // Flat through the origin, so the winding is set by hand: counter-clockwise seen from above.
    mesh.indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

} // namespace engine
