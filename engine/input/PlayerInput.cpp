/*
 * Polls the keyboard and mouse once a frame and passes movement, sprint and look on to a relay.
 * The component joins the input system when enabled and leaves it when disabled or destroyed; in
 * between, the system calls Feed. Feed compares each value with the last one sent and delivers
 * only changes.
 */
#include "engine/input/PlayerInput.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputRelay.h"
#include "engine/input/InputSystem.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {
// Gives 1, 0 or -1. Opposite keys cancel out, and holding both keys of one direction still counts
// once.
float Axis(const InputSystem& input, Key positive, Key positiveAlt, Key negative, Key negativeAlt) {
    const bool plus = input.GetKey(positive) || input.GetKey(positiveAlt);
    const bool minus = input.GetKey(negative) || input.GetKey(negativeAlt);
    return static_cast<float>(plus) - static_cast<float>(minus);
}
} // namespace

PlayerInput::~PlayerInput() {
    if (system_ != nullptr) {
        system_->RemovePlayerInput(*this);
    }
}

const std::string& PlayerInput::CurrentControlScheme() const {
    return GetObject().GetRuntime().GetSystem<InputSystem>().ControlScheme();
}

void PlayerInput::OnEnable() {
    GetObject().GetRuntime().GetSystem<InputSystem>().AddPlayerInput(*this);
}

void PlayerInput::OnDisable() {
    if (system_ != nullptr) {
        system_->RemovePlayerInput(*this);
    }
}

InputRelay* PlayerInput::Relay() const {
    if (InputRelay* chosen = relay.Get()) {
        return chosen;
    }
    return GetComponent<InputRelay>();
}

// Sending only changes lets an on-screen control drive the same relay: idle keys do not overwrite
// its input with zeros every frame. Without a relay the last values stay untouched, so a key still
// held is delivered once a relay appears.
void PlayerInput::Feed(const InputSystem& input) {
    InputRelay* target = Relay();
    if (target == nullptr) {
        return;
    }
    glm::vec2 move(Axis(input, Key::D, Key::Right, Key::A, Key::Left),
                   Axis(input, Key::W, Key::Up, Key::S, Key::Down));
    // Normalizing keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71). The zero
    // vector has no direction and would turn into NaN.
    if (move != glm::vec2(0.0f)) {
        move = glm::normalize(move);
    }
    if (move != lastMove_) {
        lastMove_ = move;
        target->MoveInput(move);
        target->analogMovement = false;
    }
    const bool sprint = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    if (sprint != lastSprint_) {
        lastSprint_ = sprint;
        target->SprintInput(sprint);
    }
    // Screen y grows upwards, the look vector's downwards.
    const glm::vec2 delta = input.MouseDelta();
    // A mouse delta of (10, 4) at the default sensitivity gives (1.5, -0.6). When the mouse stops
    // or the button is let go, the look becomes zero, and that change is sent once to end the
    // turn.
    const glm::vec2 look =
        input.GetMouseButton(1) ? glm::vec2(delta.x, -delta.y) * mouseLookSensitivity : glm::vec2(0.0f);
    if (look != lastLook_) {
        lastLook_ = look;
        target->LookInput(look);
    }
}

void PlayerInput::Reflect(TypeBuilder<PlayerInput>& type) {
    type.Field("relay", &PlayerInput::relay)
        .Field("mouseLookSensitivity", &PlayerInput::mouseLookSensitivity);
}

} // namespace engine
