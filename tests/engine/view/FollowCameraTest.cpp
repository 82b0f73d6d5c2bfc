// The follow camera placing the main camera, and the shake of camera impulses.
#include "engine/view/FollowCamera.h"

#include "ExpectNear.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/view/Camera.h"
#include "engine/view/ImpulseSource.h"
#include "engine/view/ViewSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Drives a tagged main camera through a follow camera and checks where it ends up after whole
// frames. The fixture puts a target at (1, 1.5, 2) with a follow camera 4 units from it. Tests
// change the target, a rival follow camera or an impulse source, call StepFrame, then read the
// camera's transform and field of view. The camera is placed during the step, so a change shows up
// only after the next one.
class FollowCameraTest : public ::testing::Test {
protected:
    FollowCameraTest() {
        SceneObject& cameraObject = runtime_.CreateObject("Main Camera");
        // follow_ is never handed this camera; the tag is what marks it as the main one.
        cameraObject.SetTag("MainCamera");
        camera_ = &cameraObject.AddComponent<Camera>();
        target_ = &runtime_.CreateObject("Camera Target").GetTransform();
        target_->SetPosition({1.0f, 1.5f, 2.0f});
        follow_ = &runtime_.CreateObject("Follow Camera").AddComponent<FollowCamera>();
        follow_->follow = target_;
        follow_->cameraDistance = 4.0f;
    }

    Runtime runtime_;
    Camera* camera_ = nullptr;
    Transform* target_ = nullptr;
    FollowCamera* follow_ = nullptr;
};

TEST_F(FollowCameraTest, MainCameraStandsBehindTheTargetAndLooksItsWay) {
    follow_->fieldOfView = 80.0f;
    runtime_.StepFrame();
    // Unturned, the target looks along +z, so 4 units behind it is z = 2 - 4 = -2, with x and y
    // unchanged.
    ExpectNear(camera_->GetTransform().GetPosition(), {1.0f, 1.5f, -2.0f}, 1e-5f);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, 80.0f);

    // Whoever turns the target (the walking controller, late in the frame) turns the view that frame.
    target_->SetEulerAngles({0.0f, 90.0f, 0.0f});
    runtime_.StepFrame();
    // A yaw of 90 degrees turns forward to +x, so the camera now stands at x = 1 - 4 = -3.
    ExpectNear(camera_->GetTransform().GetPosition(), {-3.0f, 1.5f, 2.0f}, 1e-5f);
    ExpectNear(camera_->GetTransform().Forward(), {1.0f, 0.0f, 0.0f}, 1e-5f);
}

TEST_F(FollowCameraTest, HighestPriorityLeadsAndTheLatestAmongEqualsWins) {
    FollowCamera& other = runtime_.CreateObject("Other").AddComponent<FollowCamera>();
    other.GetTransform().SetPosition({9.0f, 9.0f, 9.0f});
    other.fieldOfView = 30.0f;
    runtime_.StepFrame();
    EXPECT_FLOAT_EQ(camera_->fieldOfView, 30.0f); // same priority, enabled later
    other.priority = 5;
    runtime_.StepFrame();
    // 60 is the untouched field of view of follow_. It leads again because its default priority is
    // higher than 5.
    EXPECT_FLOAT_EQ(camera_->fieldOfView, 60.0f);
    follow_->SetEnabled(false);
    runtime_.StepFrame();
    // With follow_ disabled the lower priority takes over. This one follows nothing, so the camera
    // stands at its own position.
    ExpectNear(camera_->GetTransform().GetPosition(), {9.0f, 9.0f, 9.0f}, 1e-5f);
}

TEST_F(FollowCameraTest, ImpulseShakesTheCameraBrieflyAndDecaysToRest) {
    ImpulseSource& source = runtime_.CreateObject("Shaker").AddComponent<ImpulseSource>();
    source.duration = 0.25f;
    runtime_.StepFrame();
    // Read after a step, because the follow camera has to place the camera before it has a resting
    // position.
    const glm::vec3 rest = camera_->GetTransform().GetPosition();

    source.GenerateImpulse();
    runtime_.StepFrame();
    // The first frame throws the camera by the whole velocity.
    ExpectNear(camera_->GetTransform().GetPosition(), rest + source.defaultVelocity, 1e-5f);
    float largest = 0.0f;
    float lastQuarter = 0.0f;
    for (int frame = 1; frame < 15; ++frame) {
        runtime_.StepFrame();
        const float offset = glm::length(camera_->GetTransform().GetPosition() - rest);
        largest = std::max(largest, offset);
        // Frames 11 to 14 are the last four of the fifteen, where less than a tenth of the
        // velocity may be left.
        if (frame >= 11) {
            lastQuarter = std::max(lastQuarter, offset);
        }
    }
    EXPECT_GT(largest, 0.0f);
    EXPECT_LT(lastQuarter, 0.1f * glm::length(source.defaultVelocity));
    // 0.25 s is 15 frames: afterwards the camera is exactly where it rests.
    runtime_.StepFrame();
    EXPECT_EQ(camera_->GetTransform().GetPosition(), rest);
    EXPECT_EQ(runtime_.GetSystem<ViewSystem>().RunningImpulses(), 0u);
}

TEST_F(FollowCameraTest, ImpulseWithUnusableSettingsIsRefusedOrShakesNothing) {
    ImpulseSource& source = runtime_.CreateObject("Shaker").AddComponent<ImpulseSource>();
    source.frequency = INFINITY;
    // A frequency that is not finite throws at the call, whereas the zero duration below is
    // accepted and starts no impulse.
    EXPECT_THROW(source.GenerateImpulse(), ArgumentError);
    source.frequency = 10.0f;
    source.duration = 0.0f;
    source.GenerateImpulse();
    EXPECT_EQ(runtime_.GetSystem<ViewSystem>().RunningImpulses(), 0u);
}

} // namespace
} // namespace engine
