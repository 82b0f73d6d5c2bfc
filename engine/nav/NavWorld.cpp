#include "engine/nav/NavWorld.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr int kFirstCapacity = 64;
constexpr int kQueryNodes = 2048;
// How far from the mesh an enabled or moved agent may stand and still be put on it.
const glm::vec3 kPlacementReach{2.0f, 4.0f, 2.0f};
// With no stopping distance, an agent this near the end of its way has arrived (the crowd slows down to the
// end of a path and would otherwise creep towards it for a long time).
constexpr float kArrival = 0.1f;
// A destination that moves less than this keeps the way being found or walked, adjusted at its end.
constexpr float kSmallMove = 1.0f;
// Slower than this an agent keeps its heading.
constexpr float kTurningSpeed = 0.1f;
// How a walking agent steers. No straightening of the way by sight lines every frame (an eighth of the
// crowd's time): the corners are pulled tight through the way's polygons anyway, and the periodic topology
// check mends detours.
constexpr unsigned char kPlanningFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;

glm::vec3 ToGlm(const float* v) {
    return {v[0], v[1], v[2]};
}

dtCrowdAgentParams ParametersOf(NavMeshAgent& agent) {
    dtCrowdAgentParams params =
        CrowdAgentParameters(agent.Radius(), agent.Height(), agent.Acceleration(), agent.Speed());
    params.userData = &agent;
    return params;
}

// Along the corners still ahead; when the last one is not the end of the way, a least distance to the target.
float RemainingAlong(const dtCrowdAgent& crowdAgent, const glm::vec3& target) {
    glm::vec3 from = ToGlm(crowdAgent.npos);
    float remaining = 0.0f;
    for (int i = 0; i < crowdAgent.ncorners; ++i) {
        const glm::vec3 corner = ToGlm(&crowdAgent.cornerVerts[i * 3]);
        remaining += glm::length(corner - from);
        from = corner;
    }
    const bool atEnd = crowdAgent.ncorners > 0 &&
                       (crowdAgent.cornerFlags[crowdAgent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return atEnd ? remaining : remaining + glm::length(target - from);
}

float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    return (degrees < 0.0f ? degrees + 360.0f : degrees) - 180.0f;
}

} // namespace

dtCrowdAgentParams CrowdAgentParameters(float radius, float height, float acceleration, float speed) {
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = speed;
    // Neighbours and walls within a few strides: a wider look costs quadratically in a dense pack.
    params.collisionQueryRange = radius * 4.0f;
    params.pathOptimizationRange = radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = kPlanningFlags;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    return params;
}

void SetCrowdAvoidance(dtCrowd& crowd) {
    // Few samples: a hundred monsters must steer in a fraction of a millisecond.
    dtObstacleAvoidanceParams avoidance = *crowd.getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd.setObstacleAvoidanceParams(0, &avoidance);
}

NavWorld::NavWorld() {
    filter_.setIncludeFlags(kWalkFlag);
    filter_.setExcludeFlags(0);
}

NavWorld::~NavWorld() = default;

void NavWorld::SetMesh(NavMeshPtr mesh) {
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
    }
    crowd_.reset();
    query_.reset();
    resolved_ = {};
    mesh_ = std::move(mesh);
    if (mesh_ == nullptr) {
        return;
    }
    query_.reset(dtAllocNavMeshQuery());
    if (query_ == nullptr || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
        Log::Error("The navigation mesh could not be searched: out of memory");
        query_.reset();
        mesh_.reset();
        return;
    }
    BuildCrowd();
}

void NavWorld::BuildCrowd() {
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
    }
    capacity_ = std::max(kFirstCapacity, capacity_);
    while (capacity_ < static_cast<int>(agents_.size())) {
        capacity_ *= 2;
    }
    for (const NavMeshAgent* agent : agents_) {
        crowdRadius_ = std::max(crowdRadius_, agent->Radius());
    }
    crowdRadius_ = std::max(crowdRadius_, 0.5f);
    crowd_.reset(dtAllocCrowd());
    if (crowd_ == nullptr || !crowd_->init(capacity_, crowdRadius_, mesh_.get())) {
        Log::Error("The navigation crowd could not be made: out of memory");
        crowd_.reset();
        return;
    }
    SetCrowdAvoidance(*crowd_);
    for (NavMeshAgent* agent : agents_) {
        Place(*agent, agent->GetTransform().GetPosition());
    }
}

bool NavWorld::Nearest(const glm::vec3& point, const glm::vec3& halfExtents, dtPolyRef& polygon,
                       glm::vec3& onMesh) const {
    if (query_ == nullptr || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        return false;
    }
    polygon = 0;
    float nearest[3] = {point.x, point.y, point.z};
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter_, &polygon, nearest)) ||
        polygon == 0) {
        return false;
    }
    onMesh = ToGlm(nearest);
    return true;
}

bool NavWorld::ResolveDestination(const glm::vec3& destination, dtPolyRef& polygon, glm::vec3& onMesh) {
    // A pack chasing one player asks for the same point many times a frame.
    if (destination == resolved_.destination && resolved_.polygon != 0) {
        polygon = resolved_.polygon;
        onMesh = resolved_.onMesh;
        return true;
    }
    // Off the mesh, the destination's nearest point within ever wider reach.
    bool found = false;
    for (float reach = 1.0f; reach <= 64.0f && !found; reach *= 4.0f) {
        found = Nearest(destination, kPlacementReach * reach, polygon, onMesh);
    }
    resolved_ = {destination, found ? polygon : 0, onMesh};
    return found;
}

void NavWorld::AddAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) {
        return;
    }
    agents_.push_back(&agent);
    const glm::vec3 position = agent.GetTransform().GetPosition();
    agent.placedAt_ = position;
    if (crowd_ == nullptr) {
        Log::Error("The navigation agent on '" + agent.GetObject().GetName() +
                   "' has no navigation mesh to walk on");
        return;
    }
    if (static_cast<int>(agents_.size()) > capacity_ || agent.Radius() > crowdRadius_) {
        BuildCrowd(); // puts everyone back on, this agent too
    } else {
        Place(agent, position);
    }
    if (agent.crowdIndex_ < 0) {
        Log::Error("The navigation agent on '" + agent.GetObject().GetName() +
                   "' stands too far from the navigation mesh");
    }
}

void NavWorld::RemoveAgent(NavMeshAgent& agent) {
    const auto found = std::find(agents_.begin(), agents_.end(), &agent);
    if (found == agents_.end()) {
        return;
    }
    agents_.erase(found);
    if (agent.crowdIndex_ >= 0 && crowd_ != nullptr) {
        crowd_->removeAgent(agent.crowdIndex_);
    }
    agent.crowdIndex_ = -1;
    agent.velocity_ = glm::vec3(0.0f);
}

bool NavWorld::Place(NavMeshAgent& agent, const glm::vec3& position) {
    if (agent.crowdIndex_ >= 0) {
        crowd_->removeAgent(agent.crowdIndex_);
        agent.crowdIndex_ = -1;
    }
    agent.velocity_ = glm::vec3(0.0f);
    Transform& transform = agent.GetTransform();
    dtPolyRef polygon = 0;
    glm::vec3 onMesh{0.0f};
    if (crowd_ == nullptr || !Nearest(position, kPlacementReach, polygon, onMesh)) {
        agent.placedAt_ = transform.GetPosition();
        return false;
    }
    const dtCrowdAgentParams params = ParametersOf(agent);
    agent.crowdIndex_ = crowd_->addAgent(&onMesh.x, &params);
    if (agent.crowdIndex_ < 0) {
        agent.placedAt_ = transform.GetPosition();
        return false;
    }
    transform.SetPosition(onMesh);
    agent.placedAt_ = transform.GetPosition();
    Steer(agent);
    return true;
}

bool NavWorld::Steer(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) {
        return false;
    }
    if (!agent.hasPath_ || agent.isStopped_) {
        Halt(agent);
        return agent.hasPath_;
    }
    dtPolyRef polygon = 0;
    glm::vec3 onMesh{0.0f};
    if (!ResolveDestination(agent.destination_, polygon, onMesh)) {
        Halt(agent);
        return false;
    }
    agent.target_ = onMesh;
    agent.arrived_ = false;
    agent.remaining_ = glm::length(onMesh - agent.placedAt_);
    SetPlanning(agent, true);
    if (!MoveTargetAlong(agent, polygon)) {
        crowd_->requestMoveTarget(agent.crowdIndex_, polygon, &onMesh.x);
    }
    return true;
}

bool NavWorld::MoveTargetAlong(NavMeshAgent& agent, dtPolyRef polygon) {
    // A destination that moved a little (a chased player) slides the end of the way over the surface, or
    // changes the request still waiting for its path, instead of asking for a new path every frame: asked
    // anew, a crowd's requests would wait behind each other for ever.
    dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(agent.crowdIndex_);
    const glm::vec3 target = agent.target_;
    const bool waiting = crowdAgent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                         crowdAgent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                         crowdAgent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    if (waiting && dtVdistSqr(crowdAgent.targetPos, &target.x) < kSmallMove * kSmallMove) {
        crowdAgent.targetRef = polygon;
        dtVcopy(crowdAgent.targetPos, &target.x);
        return true;
    }
    if (crowdAgent.targetState != DT_CROWDAGENT_TARGET_VALID || crowdAgent.partial) {
        return false;
    }
    if (!crowdAgent.corridor.moveTargetPosition(&target.x, query_.get(), &filter_) ||
        crowdAgent.corridor.getLastPoly() != polygon ||
        dtVdist2DSqr(crowdAgent.corridor.getTarget(), &target.x) > 1e-4f) {
        return false;
    }
    crowdAgent.targetRef = polygon;
    dtVcopy(crowdAgent.targetPos, crowdAgent.corridor.getTarget());
    return true;
}

void NavWorld::Halt(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) {
        return;
    }
    crowd_->resetMoveTarget(agent.crowdIndex_);
    dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(agent.crowdIndex_);
    dtVset(crowdAgent.vel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent.nvel, 0.0f, 0.0f, 0.0f);
    agent.velocity_ = glm::vec3(0.0f);
    SetPlanning(agent, false);
}

void NavWorld::SetPlanning(NavMeshAgent& agent, bool planning) {
    // A standing agent has no velocity to plan: sampling avoidance for it every frame (a third of the
    // crowd's time in a pack where half stand) would only choose to stand. The others still steer around
    // it, and overlapping agents are still pushed apart.
    dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(agent.crowdIndex_);
    crowdAgent.params.updateFlags = planning ? kPlanningFlags : 0;
}

void NavWorld::ParametersChanged(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) {
        return;
    }
    if (agent.Radius() > crowdRadius_) {
        BuildCrowd();
        return;
    }
    dtCrowdAgentParams params = ParametersOf(agent);
    params.updateFlags = crowd_->getAgent(agent.crowdIndex_)->params.updateFlags;
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavWorld::Update(float deltaTime) {
    if (crowd_ == nullptr || !(deltaTime > 0.0f)) {
        return;
    }
    // Objects moved by other code since the last update: their agents stand where the objects now are.
    for (NavMeshAgent* agent : agents_) {
        const glm::vec3 position = agent->transform_->GetPosition();
        if (position != agent->placedAt_) {
            Place(*agent, position);
        }
    }
    crowd_->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0) {
            WriteBack(*agent, deltaTime);
        }
    }
}

void NavWorld::WriteBack(NavMeshAgent& agent, float deltaTime) {
    const dtCrowdAgent& crowdAgent = *crowd_->getAgent(agent.crowdIndex_);
    agent.velocity_ = ToGlm(crowdAgent.vel);
    if (agent.hasPath_ && !agent.isStopped_ && !agent.arrived_ &&
        crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID) {
        agent.remaining_ = RemainingAlong(crowdAgent, agent.target_);
        if (agent.remaining_ <= std::max(agent.StoppingDistance(), kArrival)) {
            agent.arrived_ = true;
            Halt(agent);
        }
    }
    // The new pose is written in one go: each write marks the monster's whole subtree changed.
    Transform& transform = *agent.transform_;
    const glm::vec3 position = ToGlm(crowdAgent.npos);
    const bool moved = position != agent.placedAt_;
    const glm::vec3 velocity = agent.velocity_;
    const bool turning = velocity.x * velocity.x + velocity.z * velocity.z > kTurningSpeed * kTurningSpeed;
    if (turning) {
        const float heading = glm::degrees(std::atan2(velocity.x, velocity.z));
        const float current = transform.GetEulerAngles().y;
        const float turn = WrapDegrees(heading - current);
        const float step = agent.AngularSpeed() * deltaTime;
        const glm::quat rotation = EulerToQuat({0.0f, current + std::clamp(turn, -step, step), 0.0f});
        if (moved) {
            transform.SetPositionAndRotation(position, rotation);
        } else {
            transform.SetRotation(rotation);
        }
    } else if (moved) {
        transform.SetPosition(position);
    }
    if (moved) {
        agent.placedAt_ = transform.GetPosition();
    }
}

} // namespace engine::detail
