/*
 * Turns a held touch into a move vector for the relay. A press fixes the origin, then the press
 * itself and each drag go through Deliver, which measures the offset from that origin; the release
 * sends a zero vector.
 */
#include "engine/input/OnScreenStick.h"

#include "engine/input/InputRelay.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

void OnScreenStick::OnPress(const Touch& touch, const InputSystem& input) {
    const glm::vec2 screen(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight()));
    // A fixed stick is centred on its area: the default area on a screen of 1000 by 800 gives
    // (250, 400).
    origin_ =
        floating ? touch.position : glm::vec2((area.x + area.z) * 0.5f, (area.y + area.w) * 0.5f) * screen;
    Deliver(touch.position, input);
}

void OnScreenStick::OnDrag(const Touch& touch, const InputSystem& input) {
    Deliver(touch.position, input);
}

void OnScreenStick::Deliver(glm::vec2 position, const InputSystem& input) {
    float range = movementRange * static_cast<float>(std::min(input.ScreenWidth(), input.ScreenHeight()));
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(range >= 1.0f)) {
        range = 1.0f; // a range of less than a pixel (or an undefined one) is taken as one pixel
    }
    glm::vec2 value = (position - origin_) / range;
    // The length is kept from before the clamp. With a range of 80 pixels, a drag of 120 sends a
    // vector 1 long but still counts as 1.5 for sprintBeyond.
    const float length = glm::length(value);
    if (length > 1.0f) {
        value /= length;
    }
    value_ = value;
    if (InputRelay* target = Relay()) {
        target->MoveInput(value);
        target->analogMovement = analog;
        if (sprintBeyond > 0.0f) {
            target->SprintInput(length >= sprintBeyond);
        }
    }
}

void OnScreenStick::OnRelease() {
    value_ = glm::vec2(0.0f);
    if (InputRelay* target = Relay()) {
        target->MoveInput(value_);
        if (sprintBeyond > 0.0f) {
            target->SprintInput(false);
        }
    }
}

void OnScreenStick::Reflect(TypeBuilder<OnScreenStick>& type) {
    type.Field("movementRange", &OnScreenStick::movementRange)
        .Field("floating", &OnScreenStick::floating)
        .Field("analog", &OnScreenStick::analog)
        .Field("sprintBeyond", &OnScreenStick::sprintBeyond);
}

} // namespace engine
