// Touches that land on the interface: they press buttons and never reach the joystick or look area.
#include "engine/InterfaceInput.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputRelay.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenStick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/FlatCamera.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

// Sets an on-screen stick against a canvas with one button, so a test can tell who got a touch:
// the button writes to events_, and the stick reports itself held.
class TouchRoutingTest : public ::testing::Test {
protected:
    TouchRoutingTest() : ui_(runtime_.GetSystem<UiSystem>()), input_(runtime_.GetSystem<InputSystem>()) {
        // The log is shared static state. Clearing the capture here lets a test count its own
        // errors without those of an earlier test.
        Log::SetEcho(false);
        Log::SetCapture(true);
        Log::ClearCapture();
        // Joins the interface to the input before the first touch is pushed, so that a touch is
        // offered to the interface before the stick can take it.
        ConnectInterfaceToInput(runtime_);
        input_.SetScreenSize(800, 600);
        input_.SetTouchSupported(true);
        // A joystick over the whole screen: it takes every touch that the interface leaves.
        SceneObject& controls = runtime_.CreateObject("Controls");
        controls.AddComponent<InputRelay>();
        stick_ = &controls.AddComponent<OnScreenStick>();
        // Given in fractions of the screen, so it still covers everything after the screen size
        // changes.
        stick_->area = {0.0f, 0.0f, 1.0f, 1.0f};
        canvas_ = &runtime_.CreateObject("Canvas").AddComponent<Canvas>();
        // A spell button anchored to the bottom right: 100 x 100 around (700, 100), with a cooldown mask
        // inside.
        SceneObject& buttonObject = runtime_.CreateObject("Spell Button", &canvas_->GetTransform());
        buttonObject.AddComponent<Image>();
        button_ = &buttonObject.AddComponent<Button>();
        buttonObject.GetComponent<RectTransform>()->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
        Place(buttonObject, {-100.0f, 100.0f}, {100.0f, 100.0f});
        // The mask covers the button exactly, so a touch at (700, 100) lies on both graphics and
        // has to reach the Button whichever of them is hit.
        SceneObject& mask = runtime_.CreateObject("Mask", &buttonObject.GetTransform());
        mask.AddComponent<Image>();
        Place(mask, {0.0f, 0.0f}, {100.0f, 100.0f});
        // Each listener adds a word and a space, so one string comparison checks which events
        // came, how often and in what order.
        button_->onPress.AddListener([this] { events_ += "press "; });
        button_->onRelease.AddListener([this] { events_ += "release "; });
        button_->onClick.AddListener([this] { events_ += "click "; });
    }

    // The object must already have its RectTransform, which is dereferenced unchecked. The
    // position counts from the anchors, so set these first if the numbers are to be read as pixels
    // from a corner.
    static void Place(SceneObject& object, glm::vec2 position, glm::vec2 size) {
        RectTransform& rect = *object.GetComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
    }

    // A finger on the screen, seen by the next frame.
    void Touch(int finger, TouchAction action, glm::vec2 point) {
        // The touch is only queued here and takes effect in the frame that follows. Each call is a
        // frame of its own, so a Down and its Up never fall into the same one.
        input_.PushTouch(finger, action, point);
        runtime_.StepFrame();
    }

    Runtime runtime_;
    // Both references are taken from runtime_, which must stay declared above them: members are
    // initialised in the order of their declaration.
    UiSystem& ui_;
    InputSystem& input_;
    OnScreenStick* stick_ = nullptr;
    Canvas* canvas_ = nullptr;
    Button* button_ = nullptr;
    std::string events_;
};

TEST_F(TouchRoutingTest, PressOnAButtonGoesToTheButtonNotTheJoystick) {
    Touch(1, TouchAction::Down, {700.0f, 100.0f});
    EXPECT_EQ(events_, "press ");
    EXPECT_TRUE(button_->IsPressed());
    EXPECT_TRUE(input_.IsTouchClaimed(1));
    EXPECT_FALSE(stick_->IsHeld());
    Touch(1, TouchAction::Move, {650.0f, 120.0f}); // a drag over the button moves no joystick either
    EXPECT_FALSE(stick_->IsHeld());
    // Not the point of the press, but still inside the button's 650..750 by 50..150, so it counts
    // as a click. The release is reported before the click.
    Touch(1, TouchAction::Up, {720.0f, 90.0f});
    EXPECT_EQ(events_, "press release click ");
    EXPECT_FALSE(button_->IsPressed());

    // A new finger away from the button works the stick at once, so the button's hold on finger 1
    // does not block others.
    Touch(2, TouchAction::Down, {100.0f, 500.0f}); // open ground
    EXPECT_TRUE(stick_->IsHeld());
    EXPECT_EQ(events_, "press release click ");
}

// Finger 1 goes up at (300, 300), outside the button; finger 2 is cancelled while still over it.
// Both end the press with a release, so a listener that reacted to the press can always undo it,
// but neither gives a click.
TEST_F(TouchRoutingTest, ReleaseAwayFromTheButtonOrCancelledDoesNotClick) {
    Touch(1, TouchAction::Down, {700.0f, 100.0f});
    Touch(1, TouchAction::Move, {300.0f, 300.0f});
    Touch(1, TouchAction::Up, {300.0f, 300.0f});
    Touch(2, TouchAction::Down, {700.0f, 100.0f});
    Touch(2, TouchAction::Cancel, {700.0f, 100.0f});
    EXPECT_EQ(events_, "press release press release ");
    EXPECT_FALSE(stick_->IsHeld());
}

TEST_F(TouchRoutingTest, NonInteractableButtonStillTakesTheTouchButReportsNothing) {
    // Silences press, release and click alike, yet the button goes on covering what lies beneath
    // it.
    button_->interactable = false;
    Touch(1, TouchAction::Down, {700.0f, 100.0f});
    Touch(1, TouchAction::Up, {700.0f, 100.0f});
    EXPECT_EQ(events_, "");
    EXPECT_FALSE(stick_->IsHeld());
}

TEST_F(TouchRoutingTest, InterfaceLaysOutOnTheScreenThatInputReports) {
    // Only the input system is told the new size; the frame run by Touch must pass it on to Screen
    // before the touch is placed. The button is then centred on (600 - 100, 100) = (500, 100), a
    // point the old layout, with the button at 650..750, would miss.
    input_.SetScreenSize(600, 900);                // a script or the window turned the phone upright
    Touch(1, TouchAction::Down, {500.0f, 100.0f}); // the bottom-right button, 200 px further left
    EXPECT_EQ(runtime_.GetSystem<Screen>().Size(), glm::ivec2(600, 900));
    EXPECT_EQ(events_, "press ");
}

// A label over open ground, in the ways it may or may not take the touch.
struct LabelCase {
    const char* name;
    bool raycastTarget;
    bool canvasAcceptsTouches;
    bool active;
    // The expected outcome: true only in the row where the three flags before it are all true.
    bool taken;
};

// Builds on the same fixture, so each case starts with its own runtime, stick and button.
class LabelTouchTest : public TouchRoutingTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelTouchTest, TakesTheTouchOnlyAsATargetOnACanvasThatTakesThem) {
    const LabelCase& c = GetParam();
    SceneObject& labelObject = runtime_.CreateObject("Label", &canvas_->GetTransform());
    Text& label = labelObject.AddComponent<Text>();
    label.text = "Level 3";
    label.raycastTarget = c.raycastTarget;
    // Measured from the canvas centre (400, 300), which puts the label's centre on (100, 500),
    // exactly where the touch below lands. It covers 0..200 across and 470..530 up, well clear of
    // the spell button.
    Place(labelObject, {-300.0f, 200.0f}, {200.0f, 60.0f});
    canvas_->acceptsTouches = c.canvasAcceptsTouches;
    labelObject.SetActive(c.active);
    Touch(1, TouchAction::Down, {100.0f, 500.0f});
    // The stick covers the whole screen, so it is held exactly when the label let the touch
    // through.
    EXPECT_EQ(stick_->IsHeld(), !c.taken);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelTouchTest,
                         ::testing::Values(LabelCase{"plain label", false, true, true, false},
                                           LabelCase{"target", true, true, true, true},
                                           LabelCase{"target on a see-through canvas", true, false, true,
                                                     false},
                                           LabelCase{"hidden target", true, true, false, false}),
                         [](const ::testing::TestParamInfo<LabelCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique within the suite. "plain label"
                             // becomes "plain_label"; a new case must still differ from the rest
                             // after this change.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST_F(TouchRoutingTest, ListenerErrorIsLoggedAndTheTouchStillBelongsToTheButton) {
    // This listener joins the one from the fixture. Its exception must end up in the log and not
    // leave the frame, and the release and click that follow must still be reported.
    button_->onPress.AddListener([] { throw ArgumentError("no spell"); });
    Touch(1, TouchAction::Down, {700.0f, 100.0f});
    EXPECT_FALSE(stick_->IsHeld());
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "ArgumentError: no spell"), 1);
    Touch(1, TouchAction::Up, {700.0f, 100.0f});
    EXPECT_EQ(events_, "press release click ");
}

TEST_F(TouchRoutingTest, WorldSpaceCanvasTakesTouchesThroughItsEventCamera) {
    SceneObject& cameraObject = runtime_.CreateObject("UI Camera");
    FlatCamera& camera = cameraObject.AddComponent<FlatCamera>();
    SceneObject& world = runtime_.CreateObject("Health Bar Canvas");
    Canvas& canvas = world.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    world.GetTransform().SetPosition({-2.0f, 1.0f, 5.0f});
    world.GetTransform().SetLocalScale(glm::vec3(0.01f)); // 100 canvas units a world unit
    world.GetComponent<RectTransform>()->SetSizeDelta({100.0f, 20.0f});
    SceneObject& bar = runtime_.CreateObject("Bar", &world.GetTransform());
    bar.AddComponent<Image>();
    Place(bar, {0.0f, 0.0f}, {100.0f, 20.0f});

    // The bar spans world x -2.5..-1.5, y 0.9..1.1: pixels 150..250, 390..410. Without an event camera
    // (and no main camera) nothing can tell where it is.
    EXPECT_FALSE(ui_.IsOverInterface({200.0f, 400.0f}));
    // Set without running a frame in between: the hit test has to read the canvas's camera when it
    // is asked.
    canvas.worldCamera = &camera;
    EXPECT_TRUE(ui_.IsOverInterface({200.0f, 400.0f}));
    // Ten pixels beyond the right edge at 250; the next point is five above the top edge at 410.
    EXPECT_FALSE(ui_.IsOverInterface({260.0f, 400.0f}));
    EXPECT_FALSE(ui_.IsOverInterface({200.0f, 415.0f}));
}

} // namespace
} // namespace engine
