/*
 * Converts between world space and screen pixels for a perspective camera, from its object's pose,
 * its field of view and clip planes, and the Screen's size. The matrices serve drawing and
 * WorldToScreenPoint, while rays and ScreenToWorldPoint go the other way through LocalDirection.
 * Both ways use the same limited field of view, so they agree with each other. While enabled, the
 * camera is listed with the ViewSystem, which FindByTag searches.
 */
#include "engine/view/Camera.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/Screen.h"
#include "engine/view/ViewSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;

// Replaces NaN and infinities before the limits apply, since a NaN would pass through std::clamp
// unchanged.
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}
} // namespace

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
}

void Camera::OnEnable() {
    listing_.Join(*this, GetObject().GetRuntime().GetSystem<ViewSystem>());
}

void Camera::OnDisable() {
    listing_.Leave();
}

Camera* Camera::FindByTag(std::string_view tag) {
    ViewSystem* system = Runtime::Current().FindSystem<ViewSystem>();
    return system == nullptr ? nullptr : system->FindCamera(tag);
}

int Camera::PixelWidth() const {
    return GetObject().GetRuntime().GetSystem<Screen>().Width();
}

int Camera::PixelHeight() const {
    return GetObject().GetRuntime().GetSystem<Screen>().Height();
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

float Camera::SafeFieldOfView() const {
    return std::clamp(Finite(fieldOfView, 60.0f), 1e-3f, 179.0f);
}

float Camera::SafeNear() const {
    return std::max(Finite(nearClipPlane, 0.3f), 1e-5f);
}

float Camera::SafeFar() const {
    const float nearPlane = SafeNear();
    // Keeps the planes apart, as the projection divides by their difference: with near at 0.3 and
    // far set to 0.1, far becomes 0.3003.
    return std::max(Finite(farClipPlane, 1000.0f), nearPlane * 1.001f);
}

glm::vec3 Camera::LocalDirection(glm::vec2 pixel) const {
    const float tanHalf = std::tan(SafeFieldOfView() * kDegToRad * 0.5f);
    const glm::vec2 size(static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight()));
    // Pixels become -1 to 1 across the screen. At 1920 by 1080 and 60 degrees, the middle of the
    // right edge gives x = 1 * 0.577 * 1.778, about 1.03, and y = 0.
    const glm::vec2 ndc = pixel / size * 2.0f - 1.0f;
    return {ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    const Transform& transform = GetTransform();
    const glm::vec3 local = LocalDirection(glm::vec2(screenPoint));
    const glm::quat rotation = transform.GetRotation();
    // The direction's forward part is 1, so scaling it by the near distance puts the origin
    // exactly on the near plane. It is normalized only for the ray's direction.
    return {transform.GetPosition() + rotation * (local * SafeNear()), glm::normalize(rotation * local)};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Transform& transform = GetTransform();
    return transform.GetPosition() +
           transform.GetRotation() * (LocalDirection(glm::vec2(screenPoint)) * screenPoint.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const glm::vec4 screen = WorldToScreenMatrix() * glm::vec4(worldPoint, 1.0f);
    // After the perspective projection, w is the distance along the camera's forward axis, so it
    // is negative for a point behind the camera.
    return {screen.x / screen.w, screen.y / screen.w, screen.w};
}

glm::mat4 Camera::ViewMatrix() const {
    // The world's and the camera's axes are x right, y up, z forward; OpenGL's eye looks down -Z.
    const Transform& transform = GetTransform();
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), transform.GetPosition()) * glm::mat4_cast(transform.GetRotation());
    // The pose leaves out the object's scale, so a scaled parent does not stretch the view. The z
    // flip comes after the inverse, in the camera's own space.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(SafeFieldOfView() * kDegToRad, Aspect(), SafeNear(), SafeFar());
}

glm::mat4 Camera::WorldToScreenMatrix() const {
    // Maps -1 to 1 onto pixels: at a width of 1920, x = -1 gives 0 and x = 1 gives 1920. Depth is
    // left as it is.
    const glm::vec3 half(static_cast<float>(PixelWidth()) * 0.5f, static_cast<float>(PixelHeight()) * 0.5f,
                         1.0f);
    const glm::mat4 viewport =
        glm::translate(glm::mat4(1.0f), glm::vec3(half.x, half.y, 0.0f)) * glm::scale(glm::mat4(1.0f), half);
    return viewport * ProjectionMatrix() * ViewMatrix();
}

} // namespace engine
