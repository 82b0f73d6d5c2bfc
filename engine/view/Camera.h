#pragma once
// A camera: where the scene is seen from (its object's position and rotation; it looks along its forward,
// +Z), its vertical field of view, its clip planes and the layers it draws. Screen points are pixels with
// the origin at the bottom left. Cameras are found by the tag of their object ("MainCamera", "UICamera").
#include "engine/core/EnumRange.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ray.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/view/ViewSystem.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace engine {

template <typename T>
class TypeBuilder;

// What a camera does to the picture before it draws: fill it with the background colour, or keep the
// colour of the cameras drawn before it and only clear the depth.
enum class CameraClearFlags : int32_t { SolidColor = 0, DepthOnly = 1 };
constexpr EnumRange<CameraClearFlags> EnumRangeOf(CameraClearFlags) {
    return {CameraClearFlags::SolidColor, CameraClearFlags::DepthOnly};
}

class Camera final : public CanvasCamera {
public:
    static void Reflect(TypeBuilder<Camera>& type);

    // Drawn within what a projection can take: a value outside the limit is brought to its edge, and one that
    // is not finite reads as the default.
    float fieldOfView = 60.0f;    // degrees, vertical. [Limit: 0.001 to 179]
    float nearClipPlane = 0.3f;   // [Limit: >= 0.00001]
    float farClipPlane = 1000.0f; // [Limit: beyond the near plane]
    float depth = 0.0f;           // cameras draw from the lowest depth up
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    LayerMask cullingMask = 0xffffffffu;

    // The first live, enabled camera on an object with the tag, or null.
    static Camera* FindByTag(std::string_view tag);
    static Camera* Main() { return FindByTag("MainCamera"); }

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // The ray from the near plane through the screen point (x and y in pixels; z is not used).
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    // x and y in pixels; z the distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    // The inverse: the world point at distance z in front of the camera under the pixel (x, y).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

    // For drawing: world to the camera's eye space (OpenGL's: looking down -Z), and eye to clip space.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::mat4 WorldToScreenMatrix() const override;
    uint32_t VisibleLayers() const override { return cullingMask; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Clip planes and field of view made safe to build a projection from.
    float SafeFieldOfView() const;
    float SafeNear() const;
    float SafeFar() const;
    // The direction through the pixel in the camera's own space, with a forward component of 1.
    glm::vec3 LocalDirection(glm::vec2 pixel) const;

    ViewListing<Camera> listing_;
};

} // namespace engine
