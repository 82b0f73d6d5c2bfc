/*
 * Keeps the lists of cameras, follow cameras and shapes, and moves the main camera once per draw
 * step. OnDraw picks the leading follow camera, updates its pose, copies pose and field of view to
 * the main camera with the shake added, then ages the impulses. The lists hold plain pointers that
 * are not owned, so a member has to be unregistered before it is freed.
 */
#include "engine/view/ViewSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/view/Camera.h"
#include "engine/view/FollowCamera.h"
#include "engine/view/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTau = 6.28318530717958647692f;

template <typename T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

// Order is kept for the camera lists because it decides ties: FindCamera returns the first match,
// LeadingFollowCamera the last of equal priority.
template <typename T>
void RemoveKeepingOrder(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

} // namespace

void ViewSystem::Register(Camera& camera) {
    AddOnce(cameras_, camera);
}
void ViewSystem::Unregister(Camera& camera) {
    RemoveKeepingOrder(cameras_, camera);
}
void ViewSystem::Register(FollowCamera& camera) {
    AddOnce(followCameras_, camera);
}
void ViewSystem::Unregister(FollowCamera& camera) {
    RemoveKeepingOrder(followCameras_, camera);
}
void ViewSystem::Register(ShapeRenderer& shape) {
    AddOnce(shapes_, shape);
}

void ViewSystem::Unregister(ShapeRenderer& shape) {
    // Shapes come and go with pooled objects; their order does not matter, so the hole is filled from the
    // end.
    const auto found = std::find(shapes_.begin(), shapes_.end(), &shape);
    // A shape that is not listed is ignored. If it is the last entry it is copied onto itself and
    // then dropped.
    if (found != shapes_.end()) {
        *found = shapes_.back();
        shapes_.pop_back();
    }
}

Camera* ViewSystem::FindCamera(std::string_view tag) const {
    for (Camera* camera : cameras_) {
        if (camera->IsActiveAndEnabled() && !camera->IsPendingDestroy() && camera->Tag() == tag) {
            return camera;
        }
    }
    return nullptr;
}

FollowCamera* ViewSystem::LeadingFollowCamera() const {
    FollowCamera* leading = nullptr;
    for (FollowCamera* camera : followCameras_) {
        // With >= the camera registered later wins among equal priorities.
        if (camera->IsActiveAndEnabled() && (leading == nullptr || camera->priority >= leading->priority)) {
            leading = camera;
        }
    }
    return leading;
}

void ViewSystem::AddImpulse(const glm::vec3& velocity, float frequency, float duration) {
    // The shake runs along the velocity and, half as far, across it in the horizontal plane.
    const float speed = glm::length(velocity);
    glm::vec3 across = glm::cross(velocity, glm::vec3(0.0f, 1.0f, 0.0f));
    // The cross product with up vanishes for a vertical velocity, so X is used instead: (0, -4, 0)
    // gives (0, 0, 4), scaled below to (0, 0, 2), half the speed. A zero velocity ends with a zero
    // vector and no division.
    if (glm::length(across) <= speed * 1e-4f) {
        across = glm::cross(velocity, glm::vec3(1.0f, 0.0f, 0.0f)); // thrown straight up or down
    }
    const float length = glm::length(across);
    across = length > 0.0f ? across * (0.5f * speed / length) : glm::vec3(0.0f);
    impulses_.push_back({velocity, across, frequency, duration, 0.0f});
}

glm::vec3 ViewSystem::ImpulseOffset() const {
    glm::vec3 offset(0.0f);
    for (const Impulse& impulse : impulses_) {
        const float fade = 1.0f - impulse.elapsed / impulse.duration;
        // Squaring makes the shake die away smoothly: halfway through, a quarter of its strength
        // is left.
        const float envelope = fade * fade;
        const float phase = kTau * impulse.frequency * impulse.elapsed;
        // The cosine starts the shake at the full velocity while the sideways sine starts at zero.
        // The factor 1.6 keeps the two out of step, so the path does not retrace one ellipse.
        offset += envelope * (impulse.velocity * std::cos(phase) + impulse.across * std::sin(phase * 1.6f));
    }
    return offset;
}

void ViewSystem::OnDraw() {
    if (FollowCamera* follow = LeadingFollowCamera()) {
        // The pose must be updated before it is read below.
        follow->UpdatePose();
        Camera* main = FindCamera("MainCamera");
        if (main != nullptr) {
            main->fieldOfView = follow->fieldOfView;
            const Transform& pose = follow->GetTransform();
            // On its own object the camera's pose is the follow camera's, shaken; a follow camera on the
            // camera's object itself would gather the shake frame after frame, so it does not shake.
            const glm::vec3 shake = &main->GetObject() == &follow->GetObject()
                                        ? glm::vec3(0.0f)
                                        : ImpulseOffset() * follow->impulseGain;
            main->GetTransform().SetPositionAndRotation(pose.GetPosition() + shake, pose.GetRotation());
        }
    }
    // Impulses age after the shake is taken, so a new one is first seen at its full strength. They
    // age and expire even when no follow camera leads.
    const float step = runtime_.DeltaTime();
    for (Impulse& impulse : impulses_) {
        impulse.elapsed += step;
    }
    impulses_.erase(
        std::remove_if(impulses_.begin(), impulses_.end(),
                       [](const Impulse& impulse) { return impulse.elapsed >= impulse.duration; }),
        impulses_.end());
}

} // namespace engine
