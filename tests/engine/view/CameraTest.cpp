// Cameras without a window: rays through screen points, the way back from the world, lookup by tag.
#include "engine/view/Camera.h"

#include "ExpectNear.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

// Gives each test an 800 x 600 screen and one camera, left at its default place, rotation and lens
// until the test changes them.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        runtime_.GetSystem<Screen>().SetSize({800, 600});
        SceneObject& object = runtime_.CreateObject("Main Camera");
        // Camera::Main finds the camera by this tag, so the lookup test depends on it.
        object.SetTag("MainCamera");
        camera_ = &object.AddComponent<Camera>();
    }

    Runtime runtime_;
    Camera* camera_ = nullptr;
};

TEST_F(CameraTest, RayThroughTheCentreRunsAlongTheCameraForwardFromTheNearPlane) {
    camera_->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    // The turn takes forward from +Z to +X. The ray starts on the near plane, 0.3 ahead of the
    // camera by default, hence x = 1 + 0.3 = 1.3 below.
    camera_->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f}); // facing +X
    const Ray ray = camera_->ScreenPointToRay({400.0f, 300.0f, 0.0f});
    ExpectNear(ray.direction, {1.0f, 0.0f, 0.0f}, 1e-5f);
    ExpectNear(ray.origin, {1.3f, 2.0f, 3.0f}, 1e-5f);
}

TEST_F(CameraTest, RaysThroughTheScreenEdgesSpanTheFieldOfView) {
    // A pixel on the middle of an edge and the angles its ray should make with the forward axis,
    // up and sideways. For the side edges that is atan(4/3 * 0.577), about 37.6 degrees.
    struct Case {
        glm::vec2 pixel;
        float expectedUpAngle;
        float expectedSideAngle;
    };
    // 60 degrees vertically; 4:3, so tan(horizontal half) = 4/3 * tan(30).
    const float side = std::atan(4.0f / 3.0f * std::tan(30.0f * kDegToRad));
    const Case cases[] = {
        {{400.0f, 600.0f}, 30.0f * kDegToRad, 0.0f},
        {{400.0f, 0.0f}, -30.0f * kDegToRad, 0.0f},
        {{800.0f, 300.0f}, 0.0f, side},
        {{0.0f, 300.0f}, 0.0f, -side},
    };
    for (const Case& c : cases) {
        // The camera is not turned here, so world axes are also its own, and atan2 against z gives
        // each angle separately.
        const glm::vec3 d = camera_->ScreenPointToRay({c.pixel, 0.0f}).direction;
        EXPECT_NEAR(std::atan2(d.y, d.z), c.expectedUpAngle, 1e-5f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(std::atan2(d.x, d.z), c.expectedSideAngle, 1e-5f) << c.pixel.x << "," << c.pixel.y;
    }
}

TEST_F(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
    camera_->GetTransform().SetPosition({-2.0f, 5.0f, -10.0f});
    // Turned about all three axes, so a wrong order of rotations or a swapped axis would show.
    camera_->GetTransform().SetEulerAngles({25.0f, 40.0f, 5.0f});
    camera_->fieldOfView = 70.0f;
    const glm::vec3 screenPoints[] = {{400, 300, 5}, {0, 0, 1}, {800, 600, 50}, {123.5f, 456.25f, 0.5f}};
    for (const glm::vec3& screen : screenPoints) {
        const glm::vec3 world = camera_->ScreenToWorldPoint(screen);
        // The allowed error grows with depth: 0.002 up to a depth of 1, and 0.1 at a depth of 50.
        ExpectNear(camera_->WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z));
        // The point lies on the ray through its pixel, at its distance along the forward axis.
        const Ray ray = camera_->ScreenPointToRay(screen);
        const glm::vec3 along = world - ray.origin;
        // For a direction of length 1, the length of this cross product is the point's distance
        // from the ray.
        EXPECT_NEAR(glm::length(glm::cross(along, ray.direction)), 0.0f, 1e-3f * std::max(1.0f, screen.z));
    }
    const glm::vec3 worldPoints[] = {{0, 0, 0}, {3, 1, 4}, {-20, 7, 30}};
    for (const glm::vec3& world : worldPoints) {
        ExpectNear(camera_->ScreenToWorldPoint(camera_->WorldToScreenPoint(world)), world, 1e-3f);
    }
}

TEST_F(CameraTest, DepthOfAScreenPointIsTheDistanceAlongTheForwardAxis) {
    EXPECT_NEAR(camera_->WorldToScreenPoint({0.0f, 0.0f, 7.0f}).z, 7.0f, 1e-4f);
    // A point behind the camera gets a negative depth, so the sign tells it from one in front.
    EXPECT_LT(camera_->WorldToScreenPoint({0.0f, 0.0f, -7.0f}).z, 0.0f);
}

TEST_F(CameraTest, FoundByTheTagOfItsObject) {
    SceneObject& ui = runtime_.CreateObject("UI Camera");
    ui.SetTag("UICamera");
    Camera& uiCamera = ui.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera_);
    EXPECT_EQ(Camera::FindByTag("UICamera"), &uiCamera);
    // A disabled camera is passed over although its object keeps the tag.
    uiCamera.SetEnabled(false);
    EXPECT_EQ(Camera::FindByTag("UICamera"), nullptr);
    EXPECT_EQ(Camera::FindByTag("Untagged"), nullptr);
}

TEST_F(CameraTest, UnusableSettingsStillGiveFiniteRays) {
    // These values must be set before the ray is asked for. NAN would spread through the tangent,
    // the far plane lies at zero with a negative near plane, and a 0 x 0 screen has no aspect
    // ratio.
    camera_->fieldOfView = NAN;
    camera_->nearClipPlane = -1.0f;
    camera_->farClipPlane = 0.0f;
    runtime_.GetSystem<Screen>().SetSize({0, 0});
    const Ray ray = camera_->ScreenPointToRay({10.0f, 10.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(ray.origin[i]) && std::isfinite(ray.direction[i]));
    }
    const glm::mat4 projection = camera_->ProjectionMatrix();
    for (int i = 0; i < 16; ++i) {
        // glm stores matrices by column, so i / 4 is the column and i % 4 the row.
        EXPECT_TRUE(std::isfinite(projection[i / 4][i % 4]));
    }
}

} // namespace
} // namespace engine
