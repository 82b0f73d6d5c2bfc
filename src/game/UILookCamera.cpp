#include "src/game/UILookCamera.h"

#include "engine/core/Runtime.h"
#include "engine/core/SettingError.h"
#include "src/core/RequireField.h"
#include "src/game/InterfaceCamera.h"

#include <cmath>
#include <string>

using CORE::General::RequireField;

void UILookCamera::Start() {
    runtime_ = &GetObject().GetRuntime();
    _camera = &InterfaceCamera::Find(*runtime_);
    RequireField(_canvas, *this, "_canvas").worldCamera = _camera;
}

void UILookCamera::LateUpdate() {
    timer += runtime_->DeltaTime();
    if (timer > updateInterval) {
        // The time beyond the interval is dropped, so turns come every interval plus up to one frame.
        // Without a camera the error comes before the reset, and so again in every later frame.
        InterfaceCamera::Face(GetTransform(), RequireField(_camera, *this, "_camera").GetTransform());
        timer = 0.0f;
    }
}

void UILookCamera::Reflect(engine::TypeBuilder<UILookCamera>& type) {
    type.Field("_canvas", &UILookCamera::_canvas)
        .Field("updateInterval", &UILookCamera::updateInterval)
        .Field("timer", &UILookCamera::timer)
        // Compared with the gathered time: an undefined interval would never turn the canvas.
        .Validate([](const UILookCamera& look) {
            if (!std::isfinite(look.updateInterval)) {
                throw engine::SettingError(engine::SettingOwner("UILookCamera", look), "updateInterval",
                                           "must be a finite number of seconds");
            }
        });
}
