/*
 * Blocks a spell button for the length of a cooldown and shows the time left. SpellCasted starts
 * Countdown, which disables the button, redraws the mask and the text once per frame through Show,
 * and enables the button again through Toggle.
 */
#include "src/combat/SpellButton.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Delays.h"
#include "src/core/RequireField.h"
#include "src/player/Truncated.h"

#include <string>

using CORE::General::RequireField;

engine::Task<> SpellButton::SpellCasted(float spellcastDelay) {
    return Countdown(engine::Handle<SpellButton>(this), spellcastDelay);
}

engine::Task<> SpellButton::Countdown(engine::Handle<SpellButton> self, float spellcastDelay) {
    self->Toggle(false);
    self->Show(1.0f, spellcastDelay);
    float remaining = spellcastDelay;
    while (remaining > 0.0f) {
        remaining -= engine::Runtime::Current().DeltaTime();
        // With a delay of 4 and 1 second left, the fill is 0.25 and the text 1. The divisor is
        // never zero, because the loop is entered only with a positive delay.
        self->Show(remaining / spellcastDelay, remaining);
        co_await engine::NextFrame();
        // A button destroyed meanwhile ends the countdown here, through its checked handle.
    }
    self->Toggle(true);
}

void SpellButton::Show(float fill, float seconds) {
    RequireField(mindblowMask, *this, "mindblowMask").fillAmount = fill;
    // The fraction is cut off, so 2.9 seconds reads 2 and the last second reads 0.
    RequireField(mindblowTimer, *this, "mindblowTimer").text =
        std::to_string(Core::Player::TruncatedToInt32(seconds));
}

void SpellButton::Toggle(bool toggle) {
    RequireField(mindblowMask, *this, "mindblowMask").GetObject().SetActive(!toggle);
    RequireField(mindblowTimer, *this, "mindblowTimer").GetObject().SetActive(!toggle);
    RequireField(button, *this, "button").interactable = toggle;
}

void SpellButton::Reflect(engine::TypeBuilder<SpellButton>& type) {
    type.Field("mindblowMask", &SpellButton::mindblowMask)
        .Field("mindblowTimer", &SpellButton::mindblowTimer)
        .Field("button", &SpellButton::button);
}
