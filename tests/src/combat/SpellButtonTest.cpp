/*
 * Checks the countdown that a spell button shows after its spell was cast. SpellCasted returns a
 * task: it blocks the button, shows the mask and the counter, and on each later frame lowers the
 * fill and the number until the time has run out, then hides both parts and frees the button. The
 * tests hold that task and step the runtime themselves, so they can look at the interface between
 * frames and see when the task is done.
 */
#include "src/combat/SpellButton.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "src/GameTypes.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A button with its mask and counter as the interface holds them, wired through the registered fields.
struct ButtonFixture {
    engine::Runtime runtime;
    engine::SceneObject& root = runtime.CreateObject("MindBlowButton");
    engine::Button& button = root.AddComponent<engine::Button>();
    engine::Image& mask = runtime.CreateObject("Mask", &root.GetTransform()).AddComponent<engine::Image>();
    engine::Text& timer = runtime.CreateObject("Timer", &root.GetTransform()).AddComponent<engine::Text>();
    SpellButton& spellButton = root.AddComponent<SpellButton>();

    // The types are registered first because the lookup of SpellButton's type information is
    // dereferenced at once. Mask and timer start hidden, so a test that finds them active knows
    // that SpellCasted showed them.
    ButtonFixture() {
        game::RegisterGameTypes();
        const engine::TypeInfo& info = *engine::TypeRegistry::Instance().Of<SpellButton>();
        Set(info, "mindblowMask", mask);
        Set(info, "mindblowTimer", timer);
        Set(info, "button", button);
        mask.GetObject().SetActive(false);
        timer.GetObject().SetActive(false);
        runtime.StepFrame();
    }
    // A failed ASSERT_TRUE leaves this function but not the constructor that called it, so the
    // remaining fields are still set.
    void Set(const engine::TypeInfo& info, const char* field, engine::Object& target) {
        const engine::FieldInfo& found = *info.FindField(field);
        ASSERT_TRUE(found.reference.set(found.address(&spellButton), &target));
    }
};

TEST(SpellButton, RegistersItsThreeParts) {
    game::RegisterGameTypes();
    EXPECT_EQ(testsupport::FieldNames(*engine::TypeRegistry::Instance().Of<SpellButton>()),
              (std::vector<std::string>{"mindblowMask", "mindblowTimer", "button"}));
}

TEST(SpellButton, AThreeSecondCountdownShowsTwoOneZeroAndIsReadyTheFrameAfter) {
    ButtonFixture f;
    // The task runs up to its first wait inside the call. With a frame of 1/60 s the remaining
    // time is then about 2.98 s, shown in whole seconds as 2, so a 3 is not seen.
    engine::Task<> countdown = f.spellButton.SpellCasted(3.0f);
    EXPECT_FALSE(f.button.interactable);
    EXPECT_TRUE(f.mask.GetObject().ActiveInHierarchy());
    EXPECT_TRUE(f.timer.GetObject().ActiveInHierarchy());
    // The first pass has already taken this frame's time off.
    EXPECT_EQ(f.timer.text, "2");
    EXPECT_LT(f.mask.fillAmount, 1.0f);

    std::vector<std::string> shown{f.timer.text};
    float lastFill = f.mask.fillAmount;
    int frames = 0;
    while (!countdown.IsDone()) {
        ASSERT_FALSE(f.button.interactable);
        // The limit turns a countdown that does not end into a failure instead of an endless loop.
        ASSERT_LT(frames++, 400);
        f.runtime.StepFrame();
        if (countdown.IsDone()) {
            // Ready in the frame after the one that ran out, with the last pass's fill of 0 or less.
            EXPECT_LE(lastFill, 0.0f);
            break;
        }
        EXPECT_LT(f.mask.fillAmount, lastFill);
        lastFill = f.mask.fillAmount;
        // Stores a text just when it changes, which reduces about 180 frames to the three numbers
        // shown.
        if (shown.back() != f.timer.text) {
            shown.push_back(f.timer.text);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_TRUE(f.button.interactable);
    EXPECT_FALSE(f.mask.GetObject().ActiveInHierarchy());
    EXPECT_FALSE(f.timer.GetObject().ActiveInHierarchy());
    // Three seconds are 180 passes of 1/60 s. The first ran inside the call, 179 follow in stepped
    // frames, and one more frame makes the button ready, which gives 180. Rounding may leave a
    // tiny rest that costs one further frame.
    EXPECT_GE(frames, 180);
    EXPECT_LE(frames, 181);
}

TEST(SpellButton, ACountdownOfZeroOrLessEndsAtOnce) {
    for (const float delay : {0.0f, -1.0f}) {
        ButtonFixture f;
        engine::Task<> countdown = f.spellButton.SpellCasted(delay);
        // No frame was stepped since the call, so the task ended before SpellCasted returned.
        EXPECT_TRUE(countdown.IsDone()) << delay;
        EXPECT_TRUE(f.button.interactable);
        EXPECT_FALSE(f.mask.GetObject().ActiveInHierarchy());
    }
}

TEST(SpellButton, ADestroyedButtonEndsItsCountdownWithAMissingReference) {
    ButtonFixture f;
    engine::Task<> countdown = f.spellButton.SpellCasted(3.0f);
    // The root holds the button and the SpellButton, so the fixture's references to them must not
    // be read from here on.
    f.runtime.Destroy(f.root);
    f.runtime.StepFrames(2);
    ASSERT_TRUE(countdown.IsDone());
    // The error stays in the finished task and comes out when the result is asked for, so stepping
    // the frames does not throw.
    EXPECT_THROW(countdown.Result(), engine::MissingReferenceError);
}

} // namespace
