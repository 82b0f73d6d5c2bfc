#pragma once
// The unit meshes that shape renderers draw: a cube of side 1, a sphere of radius 1, a capsule (a sphere
// of radius 1 cut at its equator, each half marked so that the shader can pull them apart) and a unit
// plane facing +Y. Triangles wind counter-clockwise about their outward normal.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    float side; // +1 upper half of a capsule, -1 lower half, 0 otherwise
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

MeshData MakeBoxMesh();
MeshData MakeSphereMesh(int segments, int rings);
MeshData MakeCapsuleMesh(int segments, int rings);
MeshData MakePlaneMesh();

} // namespace engine
