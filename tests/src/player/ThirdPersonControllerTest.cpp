/*
 * Drives a walking character frame by frame through its input relay and checks how it moves,
 * turns, animates and aims its camera target. The fixture builds a small scene around the
 * controller and steps one frame, so that each test starts with a created, unlocked walker at
 * rest. Tests then set relay input, which stays in force until it is replaced, step the runtime,
 * and read the result from transforms and animator floats. Since every step moves the same world
 * on, the order of checks within a test matters. The last test calls the static angle clamp
 * without a scene.
 */
#include "src/player/ThirdPersonController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputRelay.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/physics/CharacterController.h"
#include "src/GameTypes.h"
#include "src/core/BoolVariable.h"
#include "src/core/SerializedFields.h"
#include "tests/src/player/PlayerRig.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using playertest::Asset;
// The expected numbers rest on this frame time: a rate of 10 per second closes 10 / 60, one sixth
// of the gap, each frame.
constexpr float kFrame = 1.0f / 60.0f;

// A walker on its own: capsule, relay, input component, animator and controller, its camera target, and
// a main camera looking north.
class Walker : public ::testing::Test {
protected:
    Walker() {
        game::RegisterGameTypes();
        engine::Log::SetEcho(false);
        engine::SceneObject& camera = runtime.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        engine::SceneObject& player = runtime.CreateObject("Player");
        body = &player;
        target = &runtime.CreateObject("PlayerCameraRoot", &player.GetTransform());
        player.AddComponent<engine::CharacterController>();
        relay = &player.AddComponent<engine::InputRelay>();
        player.AddComponent<engine::PlayerInput>();
        animator = &player.AddComponent<engine::Animator>();
        animator->controller = controller.get();
        lock->value = true; // the controller's creation clears it
        // The player is inactive while the walker is added, so the camera target and the lock are
        // set before the controller comes to life on activation.
        player.SetActive(false);
        walker = &player.AddComponent<ThirdPersonController>();
        walker->CameraFollowTarget = target;
        testing_support::SetReference(*walker, "ismovementLocked", lock.get());
        player.SetActive(true);
        runtime.StepFrame();
    }

    glm::vec3 Position() const { return body->GetTransform().GetPosition(); }
    // The walking speed of the last frame, from its displacement.
    float StepSpeed() {
        const glm::vec3 before = Position();
        runtime.StepFrame();
        const glm::vec3 moved = Position() - before;
        return std::sqrt(moved.x * moved.x + moved.z * moved.z) / kFrame;
    }
    float Yaw() const { return body->GetTransform().GetEulerAngles().y; }
    glm::vec3 CameraAngles() const { return target->GetTransform().GetEulerAngles(); }

    // The controller and the lock are declared before the runtime because members are destroyed in
    // reverse order: the scene that points at them goes first.
    std::unique_ptr<engine::AnimatorController> controller = playertest::PlayerController();
    std::unique_ptr<BoolVariable> lock = Asset<BoolVariable>("ismovementLocked");
    engine::Runtime runtime;
    engine::SceneObject* body = nullptr;
    engine::SceneObject* target = nullptr;
    engine::InputRelay* relay = nullptr;
    engine::Animator* animator = nullptr;
    ThirdPersonController* walker = nullptr;
};

// The fixture set the lock to true beforehand, so false here shows that it was cleared and not
// merely left at its default.
TEST_F(Walker, TheCreationStepClearsTheMovementLock) {
    EXPECT_FALSE(lock->value);
}

TEST_F(Walker, OutsideTheBandTheSpeedClosesByTheClampedLerpInThreeDecimalsAndWithinItSnaps) {
    relay->MoveInput({0.0f, 1.0f});
    EXPECT_NEAR(StepSpeed(), 0.333f, 1e-4f); // 0 + (2 - 0) * 10 / 60, three decimals kept
    EXPECT_NEAR(StepSpeed(), 0.611f, 1e-4f); // 0.333 + (2 - 0.333) / 6 = 0.61083
    for (int frame = 0; frame < 60; ++frame) {
        const float speed = StepSpeed();
        EXPECT_NEAR(speed * 1000.0f, std::round(speed * 1000.0f), 0.05f) << "frame " << frame;
    }
    EXPECT_NEAR(StepSpeed(), 2.0f, 1e-4f);
    // 2.0 stands within 0.1 of a new walking speed of 2.05: the speed takes it at once.
    walker->MoveSpeed = 2.05f;
    // A lerp would reach only 2 + 0.05 / 6 = 2.008 in this frame, so 2.05 proves the snap.
    EXPECT_NEAR(StepSpeed(), 2.05f, 1e-4f);
    // Sprinting leaves the band: the speed climbs by the lerp again.
    relay->SprintInput(true);
    // The tolerance is wider here because 2.5975 lies halfway between two three-decimal values,
    // and float error decides which one is kept.
    EXPECT_NEAR(StepSpeed(), 2.598f, 1e-3f); // 2.05 + (5.335 - 2.05) / 6 = 2.5975, three decimals kept
    EXPECT_FLOAT_EQ(animator->GetFloat("MotionSpeed"), 1.0f);
}

TEST_F(Walker, ReleasedTheJoystickKeepsTheHeadingWhileTheSpeedAndTheBlendFallToZero) {
    relay->MoveInput({1.0f, 0.0f}); // east, with the camera looking north
    runtime.StepFrames(90);
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
    relay->MoveInput({0.0f, 0.0f});
    const glm::vec3 before = Position();
    runtime.StepFrames(10);
    const glm::vec3 slid = Position() - before;
    // The walker still slides east after the release: the speed falls over several frames instead
    // of stopping at once.
    EXPECT_GT(slid.x, 0.05f);
    EXPECT_NEAR(slid.z, 0.0f, 1e-4f);
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
    runtime.StepFrames(60);
    // Compared exactly, because a lerp alone would only come near zero; the blend has to be set to
    // zero at the end.
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_NEAR(StepSpeed(), 0.0f, 1e-6f);
}

TEST_F(Walker, WithAnalogMovementOffAHalfTiltWalksAtFullSpeedAndWithItOnAtHalf) {
    for (const bool analog : {false, true}) {
        SCOPED_TRACE(analog ? "analog" : "digital");
        relay->analogMovement = analog;
        relay->MoveInput({0.0f, 0.5f});
        // Long enough for both the speed and the blend to settle. A tilt of 0.5 then gives 2 * 0.5
        // = 1 with analog movement on, and the full 2 with it off.
        runtime.StepFrames(180);
        EXPECT_NEAR(StepSpeed(), analog ? 1.0f : 2.0f, 0.01f);
        EXPECT_FLOAT_EQ(animator->GetFloat("MotionSpeed"), analog ? 0.5f : 1.0f);
        // The blend follows the target speed, not the analog one.
        EXPECT_NEAR(animator->GetFloat("Speed"), 2.0f, 0.01f);
        // From rest again: a walking speed within the band of the target would be kept as it is.
        relay->MoveInput({0.0f, 0.0f});
        runtime.StepFrames(120);
        // An assertion that ends the test, since the analog pass means nothing unless it starts
        // from a full stop.
        ASSERT_EQ(StepSpeed(), 0.0f);
    }
}

TEST_F(Walker, MovementLockedFreezesWalkingAndTheAnimatorFloatsWhileTheCameraStillTurns) {
    relay->MoveInput({0.0f, 1.0f});
    runtime.StepFrames(30);
    const float speed = animator->GetFloat("Speed");
    lock->value = true;
    const glm::vec3 before = Position();
    const float yaw = Yaw();
    // East would turn and move an unlocked walker, so the unchanged yaw and position show that the
    // input is ignored. The look input still adds 10 degrees in each of 5 frames, which gives 50.
    relay->MoveInput({1.0f, 0.0f});
    relay->LookInput({10.0f, 0.0f});
    runtime.StepFrames(5);
    EXPECT_EQ(Position(), before);
    EXPECT_EQ(Yaw(), yaw);
    // The blend is frozen at its walking value; it does not fall to zero during the lock.
    EXPECT_EQ(animator->GetFloat("Speed"), speed);
    EXPECT_NEAR(CameraAngles().y, 50.0f, 1e-3f);
}

TEST_F(Walker, ThePitchIsClampedAndTheYawOnlyStepsBackOnceItPasses360) {
    relay->LookInput({100.0f, 30.0f}); // degrees per frame with the mouse
    // The fourth frame reaches 300 + 100 = 400, which steps back by one turn to 40.
    const float expectedYaw[] = {100.0f, 200.0f, 300.0f, 40.0f, 140.0f};
    for (const float yaw : expectedYaw) {
        runtime.StepFrame();
        EXPECT_NEAR(std::fmod(CameraAngles().y + 360.0f, 360.0f), yaw, 1e-3f);
    }
    EXPECT_NEAR(CameraAngles().x, walker->TopClamp, 1e-3f);
    relay->LookInput({0.0f, -1000.0f});
    runtime.StepFrame();
    // Angles read back between 0 and 360, so a pitch below the horizon's zero comes out 360 too
    // high.
    EXPECT_NEAR(CameraAngles().x - 360.0f, walker->BottomClamp, 1e-3f);
}

TEST_F(Walker, LockedCameraIgnoresTheLookButStillWritesTheCameraTarget) {
    walker->LockCameraPosition = true;
    walker->CameraAngleOverride = 15.0f;
    relay->LookInput({10.0f, 10.0f});
    // A yaw that the controller must overwrite: without a write in this frame, 123 would remain.
    // The pitch of 15 is the override alone, with none of the look's 10 degrees added.
    target->GetTransform().SetEulerAngles({0.0f, 123.0f, 0.0f});
    runtime.StepFrame();
    EXPECT_NEAR(CameraAngles().x, 15.0f, 1e-3f);
    EXPECT_NEAR(CameraAngles().y, 0.0f, 1e-3f);
}

TEST_F(Walker, TouchLookIsScaledByTheFrameTimeAndMouseLookIsTakenAsItIs) {
    relay->LookInput({12.0f, 0.0f});
    runtime.StepFrame();
    ASSERT_TRUE(walker->IsCurrentDeviceMouse());
    EXPECT_NEAR(CameraAngles().y, 12.0f, 1e-3f);
    engine::InputSystem::Current().SetTouchSupported(true);
    engine::InputSystem::Current().PushTouch(7, engine::TouchAction::Down, {5.0f, 5.0f});
    // The look of 12 is still in force, but now counts as degrees per second: 12 / 60 = 0.2, so
    // the yaw goes from 12 to 12.2.
    runtime.StepFrame();
    ASSERT_FALSE(walker->IsCurrentDeviceMouse());
    EXPECT_NEAR(CameraAngles().y, 12.0f + 12.0f * kFrame, 1e-3f);
}

TEST(ThirdPersonControllerClampAngle, StepsOnceByAWholeTurnThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // The range of -1000 to 1000 leaves the step alone visible: 725 loses a single turn and stays
    // at 365, and exactly -360 is not stepped. The step comes before the clamp, so 390 becomes 30
    // and fits, where clamping first would give 70.
    const Case cases[] = {
        {-361.0f, -1000.0f, 1000.0f, -1.0f}, {-360.0f, -1000.0f, 1000.0f, -360.0f},
        {725.0f, -1000.0f, 1000.0f, 365.0f}, {361.0f, -1000.0f, 1000.0f, 1.0f},
        {80.0f, -30.0f, 70.0f, 70.0f},       {-45.0f, -30.0f, 70.0f, -30.0f},
        {390.0f, -30.0f, 70.0f, 30.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ThirdPersonController::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

} // namespace
