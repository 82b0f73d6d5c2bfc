#pragma once
// A pressable interface element. Press and release serve hold-to-aim controls; a click is a release over
// the button that was pressed. A button that is not interactable still takes the touches that land on it,
// so they drive nothing else, but reports none of them.
#include "engine/core/Component.h"
#include "engine/data/reflection/CallbackList.h"

#include <glm/vec4.hpp>

namespace engine {

class Button final : public Component {
public:
    static void Reflect(TypeBuilder<Button>& type);

    bool interactable = true;
    // Multiplied into the colour of the graphic on the button's own object.
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    CallbackList<> onClick;
    CallbackList<> onPress;
    CallbackList<> onRelease;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    bool IsPressed() const { return pressed_; }
    glm::vec4 Tint() const;

    // The interface's touch routing calls these; an error in a listener passes to the caller.
    void Press();
    void Release(bool click);

protected:
    void Awake() override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

} // namespace engine
