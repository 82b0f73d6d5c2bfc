#pragma once
// Cuts a Detour navigation mesh out of world-space triangles with Recast. Internal to the navigation module.
#include "engine/nav/NavSystem.h"

#include <DetourNavMesh.h>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

struct NavGeometry {
    std::vector<float> vertices;         // three per vertex
    std::vector<int> triangles;          // three vertex numbers per triangle
    std::vector<unsigned char> walkable; // one per triangle: whether it may become floor
    int sources = 0;                     // the objects it came from
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// The polygon flag of walkable polygons, which every query filter includes.
inline constexpr unsigned short kWalkFlag = 1;

// The mesh, or null when the geometry gives no floor or the build fails. Logs how long each stage took, or
// why it failed, naming what it was built for.
NavMeshPtr BuildNavMeshData(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                            const std::string& what);

} // namespace engine::detail
