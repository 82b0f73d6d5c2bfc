#pragma once
// A walker on the navigation mesh: given a destination it finds the way there and walks it with the crowd,
// steering around the other agents, and its position drives its object's transform. Enabling it puts it on
// the mesh where its object stands; moving the object by other means puts it there anew. Disabling it drops
// its destination: enabled again, it stands until it is given a new one.
//
// Stopping: the agent stops, and stands, once the way still to walk is within its stopping distance (at
// least 0.1 m); it keeps its destination then (HasPath stays true). `isStopped` halts it at once, velocity 0,
// keeping the destination, and clearing it walks on. Speed 0 keeps the way but lets the agent slow down at
// its acceleration until it stands. The object's position is the agent's foot point on the navigation
// mesh's surface, which follows the floor to within the mesh's cell height (0.1 m by default), with no
// offset above it: an object whose origin is not at its feet needs a child for its body.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {

template <typename T>
class TypeBuilder;
class NavSystem;
class Transform;

namespace detail {
class NavWorld;
}

class NavMeshAgent final : public Component {
public:
    ~NavMeshAgent() override;

    // Metres per second.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    // Degrees per second that the object turns towards its way.
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    // How near the destination (along its way) the agent stops; below 0.1 m it counts as 0.1 m.
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);

    // Stopped, the agent stands where it is at once but keeps its destination; cleared, it walks on to it.
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    // Walks to the point of the mesh nearest the destination, or as near as the mesh lets it reach. False
    // when the agent is not on a mesh.
    bool SetDestination(const glm::vec3& destination);
    glm::vec3 Destination() const { return destination_; }
    bool HasPath() const { return hasPath_; }
    // Forgets the destination and stands.
    void ResetPath();
    // Along the way still to walk (straight once it has arrived); 0 without a destination.
    float RemainingDistance() const;
    glm::vec3 Velocity() const { return velocity_; }
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
    // Puts the agent at the point of the mesh nearest the position; false when there is none within reach.
    bool Warp(const glm::vec3& position);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<NavMeshAgent>& type);

private:
    friend class detail::NavWorld;
    float CheckedSetting(const char* field, float value) const;
    // Every setting finite and not below 0; SettingError names the first that is not.
    static void CheckSettings(const NavMeshAgent& agent);
    void ParametersChanged();

    // Limits in brackets: a value outside them is refused with a SettingError naming the field, by the
    // setter, the data check and the enable step.
    float speed_ = 3.5f;            // [finite, >= 0] metres per second
    float angularSpeed_ = 120.0f;   // [finite, >= 0] degrees per second
    float acceleration_ = 8.0f;     // [finite, >= 0] metres per second squared
    float stoppingDistance_ = 0.0f; // [finite, >= 0]; below 0.1 m it counts as 0.1 m
    float radius_ = 0.5f;           // [finite, >= 0]
    float height_ = 2.0f;           // [finite, >= 0]

    bool isStopped_ = false;
    bool hasPath_ = false;
    bool arrived_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 target_{0.0f}; // the destination on the mesh
    float remaining_ = 0.0f;
    glm::vec3 velocity_{0.0f};
    glm::vec3 placedAt_{0.0f}; // where the agent last put its object, to tell a move by others
    int crowdIndex_ = -1;
    NavSystem* system_ = nullptr;
    Transform* transform_ = nullptr; // its object's, kept at hand for the crowd's every-frame pass
};

} // namespace engine
