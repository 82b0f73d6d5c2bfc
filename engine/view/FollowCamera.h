#pragma once
// A virtual camera that follows a target transform: it sits `cameraDistance` behind the target along the
// target's forward axis (after the shoulder offset in the target's own axes) and looks the way the target
// faces, so whoever turns the target turns the view. The live follow camera of highest priority (the
// latest enabled among equals) drives the main camera's pose and field of view after every late step,
// with the shake of camera impulses added on top. Without a target it hands on its own pose.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/view/ViewSystem.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

template <typename T>
class TypeBuilder;
class Transform;

class FollowCamera final : public Component {
public:
    static void Reflect(TypeBuilder<FollowCamera>& type);

    float fieldOfView = 60.0f;
    Handle<Transform> follow;
    float cameraDistance = 4.0f;
    glm::vec3 shoulderOffset{0.0f};
    int32_t priority = 10;
    // How strongly camera impulses shake this camera.
    float impulseGain = 1.0f;

    // Moves its own transform to where it follows the target now.
    void UpdatePose();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ViewListing<FollowCamera> listing_;
};

} // namespace engine
