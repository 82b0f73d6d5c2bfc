#pragma once
// The navigation module's hook into the frame: the navigation mesh, built from the navigation-static objects
// when a scene has been built (or when asked), and the crowd that moves every agent on it once per frame.
#include "engine/core/EngineSystem.h"

#include <glm/vec3.hpp>
#include <memory>

namespace engine {

class NavMeshAgent;
class Runtime;
class Scene;

namespace detail {
class NavWorld;
}

// How the mesh is cut from the geometry: the size of the walker it is for and the grid it is sampled on.
// Limits in brackets, refused by SetBuildSettings with an ArgumentError.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // [finite, > 0]
    float agentHeight = 2.0f;    // [finite, > 0]
    float agentMaxClimb = 0.4f;  // [finite, >= 0] the highest ledge a walker steps onto
    float agentMaxSlope = 45.0f; // [0 .. 90] degrees
    float cellSize = 0.25f;      // [finite, > 0] across
    float cellHeight = 0.1f;     // [finite, > 0] up: heights on the mesh are this exact
};

class NavSystem final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::Navigation; }
    explicit NavSystem(Runtime& runtime);
    ~NavSystem() override;

    // The running runtime's system.
    static NavSystem& Current();

    const NavMeshBuildSettings& BuildSettings() const { return settings_; }
    // An ArgumentError for sizes that are not finite and above 0, or a slope outside 0..90; used from the
    // next build.
    void SetBuildSettings(const NavMeshBuildSettings& settings);

    // Builds the mesh from the scene's active navigation-static objects, replacing the one before, and puts
    // every agent back on it; without such objects there is no mesh. Returns whether a mesh stands.
    bool BuildNavMesh(Scene& scene);
    // The same for the active scene.
    bool BuildNavMesh();
    bool HasNavMesh() const;
    // The system is made on first use, which can come after the first scene was built: then the mesh of the
    // active scene is built at the first need (an agent enabled, the first update).
    void EnsureBuilt();
    // The point of the mesh nearest to the point within that distance, when there is one.
    bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& onMesh) const;

    // Steers and moves every agent by the time (the frame loop does this once per frame).
    void Update(float deltaTime);

    void OnSceneBuilt(Scene& scene) override;
    void OnAfterUpdate() override;

private:
    // The crowd itself is for the agents alone; game code asks through the calls above.
    friend class NavMeshAgent;
    detail::NavWorld& World() { return *world_; }

    Runtime& runtime_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<detail::NavWorld> world_;
    bool built_ = false;
};

} // namespace engine
