#pragma once
// An on-screen spell button with a radial cooldown mask and a seconds counter. The spell caster runs its
// countdown when the spell is cast; the button takes no presses until the countdown ends.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SpellButton : public engine::Component {
public:
    // Shows the mask and the whole seconds left, counting down by each frame's game time from the frame of
    // the call; completes, with the button ready again, the frame after the time reaches 0. A delay of 0
    // or less completes at once. The first pass runs before this returns.
    engine::Task<> SpellCasted(float spellcastDelay);

    static void Reflect(engine::TypeBuilder<SpellButton>& type);

private:
    static engine::Task<> Countdown(engine::Handle<SpellButton> self, float spellcastDelay);
    // true: ready (interactable, mask and counter hidden); false: cooling down.
    void Toggle(bool toggle);
    // The mask's fill and the counter's whole seconds.
    void Show(float fill, float seconds);

    engine::Handle<engine::Image> mindblowMask; // every button's mask goes by this name
    engine::Handle<engine::Text> mindblowTimer;
    engine::Handle<engine::Button> button;
};
