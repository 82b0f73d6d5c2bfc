/*
 * Moves and turns the player from the input relay's move vector and turns the camera target from
 * its look vector. Start caches the components that the per-frame methods read, so it must run
 * before them. Update leads to Move, which goes from input to speed, then to heading, capsule
 * movement and animator values; LateUpdate leads to CameraRotation. Speed, blend, heading and
 * camera angles are kept between frames, so each frame continues from the last.
 */
#include "src/player/ThirdPersonController.h"

#include "engine/core/Maths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputRelay.h"
#include "engine/input/PlayerInput.h"
#include "engine/physics/CharacterController.h"
#include "src/core/BoolVariable.h"
#include "src/core/RequireField.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

using CORE::General::RequireField;

namespace {

float Yaw(const engine::Transform& transform) {
    return transform.GetEulerAngles().y;
}

} // namespace

void ThirdPersonController::Awake() {
    if (_mainCamera.Get() == nullptr) {
        _mainCamera = GetObject().GetRuntime().FindWithTag("MainCamera");
    }
    RequireField(ismovementLocked, *this, "ismovementLocked").value = false;
}

void ThirdPersonController::Start() {
    const float yaw = Yaw(RequireField(CameraFollowTarget, *this, "CameraFollowTarget").GetTransform());
    // Brings a negative yaw into the positive turn, for example -30 to 330.
    _cameraTargetYaw = yaw < 0.0f ? yaw + 360.0f : yaw;
    _animator = GetComponent<engine::Animator>();
    // Decided once: an object without an animator at this point walks without animation values
    // from then on.
    _hasAnimator = _animator.Get() != nullptr;
    _controller = GetComponent<engine::CharacterController>();
    _input = GetComponent<engine::InputRelay>();
    _playerInput = GetComponent<engine::PlayerInput>();
    AssignAnimationIDs();
}

void ThirdPersonController::AssignAnimationIDs() {
    // Hashed once here so that Move can pass numbers rather than strings each frame.
    _animIDSpeed = engine::Animator::StringToHash("Speed");
    _animIDMotionSpeed = engine::Animator::StringToHash("MotionSpeed");
}

void ThirdPersonController::Update() {
    if (RequireField(ismovementLocked, *this, "ismovementLocked").value) {
        // Returning early leaves the kept speed, blend and heading untouched, and the animator
        // values are not rewritten while the lock is set.
        return;
    }
    Move();
}

void ThirdPersonController::LateUpdate() {
    CameraRotation();
}

void ThirdPersonController::Move() {
    const engine::InputRelay& input = RequireField(_input, *this, "the input relay");
    engine::CharacterController& controller = RequireField(_controller, *this, "the character controller");
    const float deltaTime = GetObject().GetRuntime().DeltaTime();

    // The squared length is compared, so 1e-10 stands for a move length of 1e-5.
    const bool hasInput = glm::dot(input.move, input.move) >= 1e-10f;
    const float targetSpeed = hasInput ? (input.sprint ? SprintSpeed : MoveSpeed) : 0.0f;
    const glm::vec3 velocity = controller.Velocity();
    // The vertical part is left out, so rising or falling does not count as walking speed.
    const float currentHorizontalSpeed = glm::length(glm::vec3(velocity.x, 0.0f, velocity.z));
    const float inputMagnitude = input.analogMovement ? glm::length(input.move) : 1.0f;

    constexpr float speedOffset = 0.1f;
    // Within 0.1 of the target the speed snaps to it, which stops endless small corrections; for a
    // target of 2 that is 1.9 to 2.1. Outside the band the step starts from the controller's own
    // velocity, not from the last _speed. From rest, with a rate of 10 and a frame of 0.02 s, the
    // share is 0.2 and the speed becomes 0.4.
    if (currentHorizontalSpeed < targetSpeed - speedOffset ||
        currentHorizontalSpeed > targetSpeed + speedOffset) {
        // Three decimals, halves to the even neighbour, so the speed is the same on every machine.
        const float speed = engine::Maths::Lerp(currentHorizontalSpeed, targetSpeed * inputMagnitude,
                                                deltaTime * SpeedChangeRate);
        _speed = engine::Maths::RoundToEven(speed * 1000.0f) / 1000.0f;
    } else {
        _speed = targetSpeed;
    }
    _animationBlend = engine::Maths::Lerp(_animationBlend, targetSpeed, deltaTime * SpeedChangeRate);
    // Each step toward 0 removes only a share of what is left, so a small remainder would linger
    // without this cut.
    if (_animationBlend < 0.01f) {
        _animationBlend = 0.0f;
    }

    engine::Transform& transform = GetTransform();
    if (hasInput) {
        // The move vector's y is forward on the ground plane, so it becomes z.
        const glm::vec3 raw(input.move.x, 0.0f, input.move.y);
        const float rawLength = glm::length(raw);
        const glm::vec3 direction = rawLength > 1e-5f ? raw / rawLength : glm::vec3(0.0f);
        const float cameraYaw = Yaw(RequireField(_mainCamera, *this, "the main camera").GetTransform());
        // With x first, atan2 gives 0 for straight ahead and 90 for right. Input to the right
        // under a camera yaw of 30 gives a heading of 120.
        _targetRotation = glm::degrees(std::atan2(direction.x, direction.z)) + cameraYaw;
        // _rotationVelocity carries the turning speed from one frame to the next and must not be
        // reset in between, or the turn would lose its smoothness.
        const float rotation = engine::Maths::SmoothDampAngle(
            Yaw(transform), _targetRotation, _rotationVelocity, RotationSmoothTime, deltaTime);
        transform.SetRotation(engine::EulerToQuat(glm::vec3(0.0f, rotation, 0.0f)));
    }
    // With no input the last heading stays, so the player slows down along it.
    const glm::vec3 heading = glm::normalize(engine::EulerToQuat(glm::vec3(0.0f, _targetRotation, 0.0f)) *
                                             glm::vec3(0.0f, 0.0f, 1.0f));
    // The heading comes from the target angle, not the smoothed one, so the player moves the new
    // way at once while the body is still turning. Its y is 0, so this adds no vertical movement.
    controller.Move(heading * (_speed * deltaTime));

    if (_hasAnimator) {
        engine::Animator& animator = RequireField(_animator, *this, "the animator");
        animator.SetFloat(_animIDSpeed, _animationBlend);
        animator.SetFloat(_animIDMotionSpeed, inputMagnitude);
    }
}

void ThirdPersonController::CameraRotation() {
    const engine::InputRelay& input = RequireField(_input, *this, "the input relay");
    // The threshold is a squared length: 0.01 means a look length of 0.1.
    if (glm::dot(input.look, input.look) >= _threshold && !LockCameraPosition) {
        // Mouse look is already an amount per frame; other devices give a rate, which the frame
        // time turns into an amount.
        const float multiplier = IsCurrentDeviceMouse() ? 1.0f : GetObject().GetRuntime().DeltaTime();
        _cameraTargetYaw += input.look.x * multiplier;
        _cameraTargetPitch += input.look.y * multiplier;
    }
    // The widest float limits leave only the turn correction in effect: 365 becomes 5.
    _cameraTargetYaw =
        ClampAngle(_cameraTargetYaw, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    _cameraTargetPitch = ClampAngle(_cameraTargetPitch, BottomClamp, TopClamp);
    // The override is added after the clamp and is not stored, so it can carry the final pitch
    // past the limits but does not build up over frames.
    RequireField(CameraFollowTarget, *this, "CameraFollowTarget")
        .GetTransform()
        .SetRotation(
            engine::EulerToQuat(glm::vec3(_cameraTargetPitch + CameraAngleOverride, _cameraTargetYaw, 0.0f)));
}

// Needs min no greater than max, as std::clamp requires. One correction is enough only within 720
// degrees either way: 800 becomes 440 before the limits apply.
float ThirdPersonController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) {
        angle += 360.0f;
    }
    if (angle > 360.0f) {
        angle -= 360.0f;
    }
    return std::clamp(angle, min, max);
}

bool ThirdPersonController::IsCurrentDeviceMouse() const {
    return RequireField(_playerInput, *this, "the input component").CurrentControlScheme() == "KeyboardMouse";
}

void ThirdPersonController::Reflect(engine::TypeBuilder<ThirdPersonController>& type) {
    // The main camera is not registered, which is why Awake looks it up by tag.
    type.Field("MoveSpeed", &ThirdPersonController::MoveSpeed)
        .Field("SprintSpeed", &ThirdPersonController::SprintSpeed)
        .Field("RotationSmoothTime", &ThirdPersonController::RotationSmoothTime)
        .Field("SpeedChangeRate", &ThirdPersonController::SpeedChangeRate)
        .Field("CameraFollowTarget", &ThirdPersonController::CameraFollowTarget)
        .Field("TopClamp", &ThirdPersonController::TopClamp)
        .Field("BottomClamp", &ThirdPersonController::BottomClamp)
        .Field("CameraAngleOverride", &ThirdPersonController::CameraAngleOverride)
        .Field("LockCameraPosition", &ThirdPersonController::LockCameraPosition)
        .Field("ismovementLocked", &ThirdPersonController::ismovementLocked);
}
