#pragma once
// The on-screen joystick: the touch's offset from where it came down (or from the middle of the area),
// over the movement range, is the move vector, at most 1 long.
#include "engine/input/OnScreenControl.h"

#include <glm/vec2.hpp>

namespace engine {

class OnScreenStick : public OnScreenControl {
public:
    // The offset of full tilt, as a fraction of the screen's shorter side. [Limit: at least one pixel's
    // worth; a smaller or undefined range is one pixel]
    float movementRange = 0.1f;
    bool floating = true;      // centred where the touch came down; otherwise in the middle of the area
    bool analog = true;        // the analog-movement flag it delivers with its vector
    float sprintBeyond = 0.0f; // a tilt at least this long also sprints; 0 never does

    glm::vec2 Value() const { return value_; }

    static void Reflect(TypeBuilder<OnScreenStick>& type);

protected:
    void OnPress(const Touch& touch, const InputSystem& input) override;
    void OnDrag(const Touch& touch, const InputSystem& input) override;
    void OnRelease() override;

private:
    void Deliver(glm::vec2 position, const InputSystem& input);

    glm::vec2 origin_{0.0f};
    glm::vec2 value_{0.0f};
};

} // namespace engine
