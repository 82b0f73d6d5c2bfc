#pragma once
// The Detour side of the navigation system, internal to the navigation module: the mesh, its queries and the
// crowd in which every enabled agent walks.
#include "engine/nav/NavMeshBuilder.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class NavMeshAgent;
}

namespace engine::detail {

// The steering settings of an agent of that size, acceleration and speed, and the crowd's obstacle avoidance
// (also what the benchmark of a bare crowd gives its own).
dtCrowdAgentParams CrowdAgentParameters(float radius, float height, float acceleration, float speed);
void SetCrowdAvoidance(dtCrowd& crowd);

class NavWorld {
public:
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Replaces the mesh (null: none) and puts every agent on the new one.
    void SetMesh(NavMeshPtr mesh);
    bool HasMesh() const { return mesh_ != nullptr; }
    bool Nearest(const glm::vec3& point, const glm::vec3& halfExtents, dtPolyRef& polygon,
                 glm::vec3& onMesh) const;

    // Removing touches only the crowd, never the agent's object: agents are also removed as they are freed.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // Puts the agent on the mesh nearest the position and its object there; false when none is within reach.
    bool Place(NavMeshAgent& agent, const glm::vec3& position);
    // Hands the agent's destination and stop flag to the crowd; false when the destination has no mesh near.
    bool Steer(NavMeshAgent& agent);
    void ParametersChanged(NavMeshAgent& agent);

    void Update(float deltaTime);

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    void BuildCrowd();
    bool ResolveDestination(const glm::vec3& destination, dtPolyRef& polygon, glm::vec3& onMesh);
    void Halt(NavMeshAgent& agent);
    // Whether the crowd plans the agent's velocity (while it walks) or lets it stand.
    void SetPlanning(NavMeshAgent& agent, bool planning);
    bool MoveTargetAlong(NavMeshAgent& agent, dtPolyRef polygon);
    void WriteBack(NavMeshAgent& agent, float deltaTime);

    NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    dtQueryFilter filter_;
    int capacity_ = 0;
    float crowdRadius_ = 0.0f;
    std::vector<NavMeshAgent*> agents_; // enabled, in the order they were enabled
    struct Resolved {
        glm::vec3 destination{0.0f};
        dtPolyRef polygon = 0; // 0: nothing resolved
        glm::vec3 onMesh{0.0f};
    } resolved_;
};

} // namespace engine::detail
