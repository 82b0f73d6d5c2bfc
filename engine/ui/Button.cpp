/*
 * Tracks whether a button is held, picks its tint from that, and passes presses, releases and
 * clicks to the registered listeners.
 */
#include "engine/ui/Button.h"

#include "engine/data/reflection/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease);
}

void Button::Awake() {
    RequireRectTransform(GetObject());
}

// Disabled wins over pressed, so a button switched off while held shows disabledColor.
glm::vec4 Button::Tint() const {
    if (!interactable) {
        return disabledColor;
    }
    return pressed_ ? pressedColor : normalColor;
}

void Button::Press() {
    pressed_ = true;
    onPress.Invoke();
}

// The pressed state is cleared before listeners run; an error from onRelease skips onClick.
void Button::Release(bool click) {
    pressed_ = false;
    onRelease.Invoke();
    if (click) {
        onClick.Invoke();
    }
}

} // namespace engine
