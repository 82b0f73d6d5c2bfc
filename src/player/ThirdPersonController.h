#pragma once
// Walks the player under the joystick: every frame it turns the move vector into a speed and a heading
// relative to the main camera, moves the capsule, turns the player toward the heading and writes the
// animator's "Speed" and "MotionSpeed"; late in every frame it turns the follow camera's target with the
// look vector. While the shared movement lock is set it does not walk, but the camera still turns.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <cstdint>

class BoolVariable;
namespace engine {
class CharacterController;
class InputRelay;
class PlayerInput;
} // namespace engine

class ThirdPersonController : public engine::Component {
public:
    float MoveSpeed = 2.0f;                                 // units per second
    float SprintSpeed = 5.335f;                             // units per second while the sprint flag is set
    float RotationSmoothTime = 0.12f;                       // seconds of the turn toward the heading [0, 0.3]
    float SpeedChangeRate = 10.0f;                          // acceleration and deceleration, per second
    engine::Handle<engine::SceneObject> CameraFollowTarget; // its rotation is the camera's orbit
    float TopClamp = 70.0f;                                 // highest camera pitch, degrees
    float BottomClamp = -30.0f;                             // lowest camera pitch, degrees
    float CameraAngleOverride = 0.0f; // degrees added to the pitch when the camera target is turned
    bool LockCameraPosition = false;  // when true the look vector does not turn the camera

    // Finds the main camera if none is set, and clears the movement lock: every scene starts unlocked.
    void Awake() override;
    // Takes the camera target's yaw, the animator (if any), the character controller, the relay and the
    // input component, and hashes the two animator names.
    void Start() override;
    // Move, unless movement is locked.
    void Update() override;
    // CameraRotation, locked or not.
    void LateUpdate() override;

    // Below -360 gains 360, above 360 loses 360 (once), then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // Whether the control scheme in use is exactly "KeyboardMouse": look input is then taken as it is.
    bool IsCurrentDeviceMouse() const;

    static void Reflect(engine::TypeBuilder<ThirdPersonController>& type);

private:
    static constexpr float _threshold = 0.01f; // smallest squared look length that turns the camera

    void AssignAnimationIDs();
    void Move();
    void CameraRotation();

    float _cameraTargetYaw = 0.0f;
    float _cameraTargetPitch = 0.0f;
    float _speed = 0.0f;
    float _animationBlend = 0.0f;
    float _targetRotation = 0.0f; // heading of the last non-zero move input, degrees
    float _rotationVelocity = 0.0f;
    int32_t _animIDSpeed = 0;
    int32_t _animIDMotionSpeed = 0;
    engine::Handle<engine::PlayerInput> _playerInput;
    engine::Handle<engine::Animator> _animator;
    engine::Handle<engine::CharacterController> _controller;
    engine::Handle<engine::InputRelay> _input;
    engine::Handle<engine::SceneObject> _mainCamera;
    bool _hasAnimator = false;
    engine::Handle<BoolVariable> ismovementLocked; // shared with the dead state and the holding spells
};
