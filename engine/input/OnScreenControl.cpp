/*
 * Ties an on-screen control to the input system while it is enabled and finds the relay its input
 * goes to. The input system tests touches against the control's area and keeps the finger that
 * holds it; disabling the control ends such a hold.
 */
#include "engine/input/OnScreenControl.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputRelay.h"
#include "engine/input/InputSystem.h"

namespace engine {

// Does not release a held touch: OnRelease is virtual, and the derived part is already gone here.
OnScreenControl::~OnScreenControl() {
    if (system_ != nullptr) {
        system_->RemoveControl(*this);
    }
}

void OnScreenControl::OnEnable() {
    GetObject().GetRuntime().GetSystem<InputSystem>().AddControl(*this);
}

void OnScreenControl::OnDisable() {
    if (system_ != nullptr) {
        system_->RemoveControl(*this);
    }
    if (IsHeld()) {
        Release();
    }
}

// The finger is cleared first, so IsHeld is already false when OnRelease runs.
void OnScreenControl::Release() {
    finger_.reset();
    OnRelease();
}

InputRelay* OnScreenControl::Relay() {
    if (InputRelay* chosen = relay.Get()) {
        return chosen;
    }
    // The search runs again only when the relay found earlier is gone. It may find none, so
    // callers check for null.
    if (!found_.IsAlive()) {
        found_ = GetObject().GetRuntime().FindFirstComponent<InputRelay>();
    }
    return found_.Get();
}

bool OnScreenControl::Contains(glm::vec2 position, const InputSystem& input) const {
    const float x = position.x / static_cast<float>(input.ScreenWidth());
    const float y = position.y / static_cast<float>(input.ScreenHeight());
    return x >= area.x && x <= area.z && y >= area.y && y <= area.w;
}

void OnScreenControl::Reflect(TypeBuilder<OnScreenControl>& type) {
    type.Field("area", &OnScreenControl::area).Field("relay", &OnScreenControl::relay);
}

} // namespace engine
