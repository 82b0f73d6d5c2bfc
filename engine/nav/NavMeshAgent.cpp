/*
 * Holds the settings and the destination of a navigation agent and reports changes to the
 * navigation world, which does the steering. Enabling checks the settings and joins the world;
 * disabling leaves it and drops the path. In between, setters validate, store and then notify.
 * Calls made with no system attached only change the stored state.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Runtime.h"
#include "engine/core/SettingError.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavWorld.h"

#include <cmath>

namespace engine {

NavMeshAgent::~NavMeshAgent() {
    // Freed at shutdown without a disable step: leave the crowd without touching the object.
    if (system_ != nullptr) {
        system_->World().RemoveAgent(*this);
    }
}

// Returns the value so that setters can check and assign in one step; when it throws, the old
// setting stays. The finite check is needed besides the sign check because NaN is not below 0.
float NavMeshAgent::CheckedSetting(const char* field, float value) const {
    if (!std::isfinite(value) || value < 0.0f) {
        throw SettingError(SettingOwner("NavMeshAgent", *this), field,
                           "must be a finite number not below 0 (is " + std::to_string(value) + ")");
    }
    return value;
}

void NavMeshAgent::SetSpeed(float speed) {
    speed_ = CheckedSetting("speed", speed);
    ParametersChanged();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    // Only stored, like the stopping distance: unlike the other settings, these two send no
    // ParametersChanged to the world.
    angularSpeed_ = CheckedSetting("angularSpeed", degreesPerSecond);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    acceleration_ = CheckedSetting("acceleration", acceleration);
    ParametersChanged();
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = CheckedSetting("stoppingDistance", distance);
}

void NavMeshAgent::SetRadius(float radius) {
    radius_ = CheckedSetting("radius", radius);
    ParametersChanged();
}

void NavMeshAgent::SetHeight(float height) {
    height_ = CheckedSetting("height", height);
    ParametersChanged();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped == isStopped_) {
        return;
    }
    isStopped_ = stopped;
    // The flag is set before this call because Steer receives only the agent, not the new value.
    // The path is kept, so clearing the flag later needs no new destination.
    if (system_ != nullptr) {
        system_->World().Steer(*this);
    }
}

bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
    if (!std::isfinite(destination.x) || !std::isfinite(destination.y) || !std::isfinite(destination.z)) {
        throw ArgumentError("the destination of the navigation agent on '" + GetObject().GetName() +
                            "' is not a finite point");
    }
    // Makes it cheap to set the same target every frame. The comparison is exact, so a target that
    // moves even slightly is steered to anew, and an agent off the mesh tries again each time.
    if (hasPath_ && destination == destination_ && IsOnNavMesh()) {
        return true; // already on the way there
    }
    // The destination is stored even when the result is false, so false does not mean that the
    // agent has no path.
    destination_ = destination;
    hasPath_ = true;
    return system_ != nullptr && system_->World().Steer(*this);
}

// The state is cleared before Steer, so that the world sees an agent without a path.
void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    arrived_ = false;
    remaining_ = 0.0f;
    if (system_ != nullptr) {
        system_->World().Steer(*this);
    }
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasPath_) {
        return 0.0f;
    }
    // After arrival the distance is measured straight from where the agent was placed to its
    // target: from (0, 0, 0) to (3, 0, 4) it is 5. Before that, the stored remaining distance is
    // given.
    return arrived_ ? glm::length(target_ - placedAt_) : remaining_;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    return system_ != nullptr && IsActiveAndEnabled() && system_->World().Place(*this, position);
}

void NavMeshAgent::CheckSettings(const NavMeshAgent& agent) {
    // The first entry names std::pair so that the list's element type can be deduced; the other
    // braces then convert to it. The first bad field in this order is the one reported.
    for (const auto& [field, value] : {std::pair{"speed", agent.speed_},
                                       {"angularSpeed", agent.angularSpeed_},
                                       {"acceleration", agent.acceleration_},
                                       {"stoppingDistance", agent.stoppingDistance_},
                                       {"radius", agent.radius_},
                                       {"height", agent.height_}}) {
        agent.CheckedSetting(field, value);
    }
}

// The check comes first, so an agent with a bad setting throws before it is attached to the
// system. The system and transform pointers are set, and the mesh is ensured, before the world
// receives the agent.
void NavMeshAgent::OnEnable() {
    CheckSettings(*this); // a value set by code since the data was checked
    NavSystem& system = GetObject().GetRuntime().GetSystem<NavSystem>();
    system_ = &system;
    transform_ = &GetTransform();
    system.EnsureBuilt();
    system.World().AddAgent(*this);
}

// destination_ keeps its old value, but with hasPath_ cleared it no longer counts: setting the
// same point again is treated as a new request.
void NavMeshAgent::OnDisable() {
    if (system_ != nullptr) {
        system_->World().RemoveAgent(*this);
    }
    // A disabled agent forgets where it was going: enabled again (a pooled monster brought back elsewhere),
    // it stands until it is given a destination, instead of walking on to the old one.
    hasPath_ = false;
    arrived_ = false;
    remaining_ = 0.0f;
}

void NavMeshAgent::ParametersChanged() {
    if (system_ != nullptr) {
        system_->World().ParametersChanged(*this);
    }
}

// The fields are bound directly, past the setters, so the same checks are attached as a validation
// step.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& type) {
    type.Field("speed", &NavMeshAgent::speed_)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
        .Field("acceleration", &NavMeshAgent::acceleration_)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
        .Field("radius", &NavMeshAgent::radius_)
        .Field("height", &NavMeshAgent::height_)
        .Validate(&NavMeshAgent::CheckSettings);
}

} // namespace engine
