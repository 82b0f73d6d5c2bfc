#pragma once
// Where the player's controls meet: the on-screen joystick and look area, the keyboard and mouse, and
// scripted input write the latest move and look vectors and flags here, and the walking controller reads
// them. Each source writes when its own value changes, so the last one used wins.
#include "engine/core/Component.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <glm/vec2.hpp>

namespace engine {

class InputRelay : public Component {
public:
    glm::vec2 move{0.0f}; // x right, y forward; length 1 at full tilt
    // Camera turn: x right, y down. Degrees this frame with mouse and keyboard, degrees per second by touch.
    glm::vec2 look{0.0f};
    bool sprint = false;
    bool analogMovement = false; // whether the length of `move` scales the walking speed

    void MoveInput(glm::vec2 value) { move = value; }
    void LookInput(glm::vec2 value) { look = value; }
    void SprintInput(bool value) { sprint = value; }

    static void Reflect(TypeBuilder<InputRelay>& type);
};

} // namespace engine
