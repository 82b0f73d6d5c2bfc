#pragma once
// The player's input component: it names the control scheme in use ("KeyboardMouse" once keys or the mouse
// were used last, "Touch" once a finger was) and feeds the keyboard and mouse into the relay: W, A, S, D or
// the arrow keys move, either Shift sprints, and moving the mouse with its right button held looks.
#include "engine/core/Component.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <glm/vec2.hpp>
#include <string>

namespace engine {

class InputRelay;
class InputSystem;

class PlayerInput : public Component {
public:
    Handle<InputRelay> relay;           // empty: the relay on this object
    float mouseLookSensitivity = 0.15f; // degrees per pixel of mouse movement

    const std::string& CurrentControlScheme() const;

    ~PlayerInput() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<PlayerInput>& type);

private:
    friend class InputSystem;
    // Called by the input system in the input phase of every frame.
    void Feed(const InputSystem& input);
    InputRelay* Relay() const;

    InputSystem* system_ = nullptr;
    glm::vec2 lastMove_{0.0f};
    glm::vec2 lastLook_{0.0f};
    bool lastSprint_ = false;
};

} // namespace engine
