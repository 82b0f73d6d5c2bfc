#include "engine/input/OnScreenLookArea.h"

#include "engine/input/InputRelay.h"
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {

namespace {
// The shortest frame a per-second rate is taken over, so that a zero-length frame cannot blow it up.
constexpr float kMinFrameSeconds = 1.0e-3f;
} // namespace

void OnScreenLookArea::Send(glm::vec2 look) {
    if (InputRelay* target = Relay()) {
        target->LookInput(look);
    }
}

void OnScreenLookArea::OnPress(const Touch& touch, const InputSystem& input) {
    (void)touch;
    (void)input;
    Send(glm::vec2(0.0f)); // no turn until the touch moves
}

void OnScreenLookArea::OnDrag(const Touch& touch, const InputSystem& input) {
    // Screen y grows upwards, the look vector's downwards.
    glm::vec2 look = glm::vec2(touch.deltaPosition.x, -touch.deltaPosition.y) * sensitivity;
    if (input.ControlScheme() != InputSystem::kKeyboardMouseScheme) {
        look /= std::max(input.FrameSeconds(), kMinFrameSeconds);
    }
    Send(look);
}

void OnScreenLookArea::OnRelease() {
    Send(glm::vec2(0.0f));
}

void OnScreenLookArea::Reflect(TypeBuilder<OnScreenLookArea>& type) {
    type.Field("sensitivity", &OnScreenLookArea::sensitivity);
}

} // namespace engine
