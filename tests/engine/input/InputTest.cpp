// Input over real headless frames: touch phases, the mouse as a touch, the keyboard, the on-screen controls
// and the relay they feed, scripted input and SDL's events.
#include "engine/core/Error.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRelay.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenLookArea.h"
#include "engine/input/OnScreenStick.h"
#include "engine/input/PlayerInput.h"
#include "tests/support/ScratchFolder.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::InputSystem;
using engine::Key;
using engine::TouchAction;
using engine::TouchPhase;

// Each test gets its own fixture, so a fresh runtime with no fingers, keys or claimants left over
// from the test before. Time moves only when a test steps the runtime; input pushed in between
// becomes visible in the next stepped frame.
class InputTest : public ::testing::Test {
protected:
    // The size is chosen for easy sums: half the width is 500 pixels, and SDL's y of 40 from the
    // top becomes 460 from the bottom. Being wider than tall, it also sets the landscape
    // orientation that the orientation test starts from.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
        input.SetScreenSize(1000, 500);
    }
    // The index is a place in the current touch list, not a finger id. GetTouch throws for an
    // index beyond the list, so check TouchCount first where the count is in doubt.
    TouchPhase PhaseOf(int index) const { return input.GetTouch(index).phase; }
    // The player object as the walking controller sees it, and a joystick on the left half of the screen
    // with a look area on the right half.
    void MakeControls() {
        engine::SceneObject& player = runtime.CreateObject("Player");
        relay = &player.AddComponent<engine::InputRelay>();
        playerInput = &player.AddComponent<engine::PlayerInput>();
        engine::SceneObject& canvas = runtime.CreateObject("Canvas");
        stick = &canvas.AddComponent<engine::OnScreenStick>();
        // Areas are left, bottom, right, top as fractions of the screen: here x from 0 to 500 of
        // the 1000 pixels, at full height. The look area starts where this one ends, so a touch's
        // x alone decides which control it lands on.
        stick->area = {0.0f, 0.0f, 0.5f, 1.0f};
        look = &canvas.AddComponent<engine::OnScreenLookArea>();
        look->area = {0.5f, 0.0f, 1.0f, 1.0f};
    }

    engine::Runtime runtime;
    // Members are initialised in the order they are declared, so this line must stay below the
    // runtime: the current input system is asked for only once the runtime has been built.
    InputSystem& input = InputSystem::Current();
    // These four stay null until MakeControls runs, and a test that skips it must not use them.
    // They point at components of objects in the runtime and own nothing.
    engine::InputRelay* relay = nullptr;
    engine::PlayerInput* playerInput = nullptr;
    engine::OnScreenStick* stick = nullptr;
    engine::OnScreenLookArea* look = nullptr;
};

TEST_F(InputTest, TouchesGoThroughTheirPhasesAcrossFrames) {
    input.PushTouch(7, TouchAction::Down, {100, 100});
    EXPECT_EQ(input.TouchCount(), 0) << "pushed input waits for the next input phase";
    runtime.StepFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    runtime.StepFrame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
    // Finger 3 is pushed before finger 7's moves but still gets index 1, since the list is ordered
    // by when each finger came down and not by event or by id.
    input.PushTouch(3, TouchAction::Down, {900, 50});
    input.PushTouch(7, TouchAction::Move, {110, 120});
    input.PushTouch(7, TouchAction::Move, {130, 140});
    runtime.StepFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(130, 140));
    // The delta covers the whole frame: from (100, 100) through (110, 120) to (130, 140) makes
    // (30, 40). Counting just the last move would give (20, 20).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(30, 40)) << "both moves of the frame";
    EXPECT_EQ(input.GetTouch(1).fingerId, 3) << "in the order the fingers came down";
    EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
    input.PushTouch(7, TouchAction::Up, {130, 140});
    input.PushTouch(3, TouchAction::Cancel, {});
    runtime.StepFrame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    EXPECT_EQ(PhaseOf(1), TouchPhase::Cancelled);
    // A finished touch stays listed for exactly one frame, so that its Ended or Cancelled phase
    // can be read, and is gone in the next. The control scheme outlives it: it stays on touch
    // until another device is used.
    runtime.StepFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.ControlScheme(), "Touch");
    EXPECT_THROW(input.GetTouch(0), engine::ArgumentError);

    // A tap shorter than a frame is still seen to begin and to end, and a second tap of the same finger in
    // that time comes after it.
    input.PushTouch(1, TouchAction::Down, {5, 5});
    // All three actions are queued before a frame runs, yet a touch shows one phase per frame. The
    // release therefore waits for the second frame and the new press for the third, which is why
    // three steps are needed to see them all.
    input.PushTouch(1, TouchAction::Up, {5, 5});
    input.PushTouch(1, TouchAction::Down, {6, 6});
    std::vector<TouchPhase> phases;
    for (int frame = 0; frame < 3; ++frame) {
        runtime.StepFrame();
        phases.push_back(PhaseOf(0));
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began}));
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(6, 6));
}

TEST_F(InputTest, ThePrimaryMouseButtonIsATouchWhereNoTouchScreenExists) {
    // The position is set before the button so that the touch begins under the pointer, at (200,
    // 300).
    input.SetMousePosition({200, 300});
    input.SetMouseButton(0, true);
    runtime.StepFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, InputSystem::kMouseFinger);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(200, 300));
    input.SetMousePosition({220, 290});
    runtime.StepFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    // From (200, 300) to (220, 290): 20 to the right and 10 down, and down is negative because y
    // grows upwards.
    EXPECT_EQ(input.MouseDelta(), glm::vec2(20, -10));
    input.SetMouseButton(0, false);
    runtime.StepFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    EXPECT_EQ(input.ControlScheme(), "KeyboardMouse") << "still the mouse";

    input.SetTouchSupported(true);
    input.SetMouseButton(0, true);
    // The button is held throughout, so two frames show both that no new touch starts and that the
    // one which ended above has left the list.
    runtime.StepFrames(2);
    EXPECT_EQ(input.TouchCount(), 0) << "with a touch screen the mouse is only the mouse";

    // A key pressed and released between two frames: down in one, up in the next.
    input.SetKey(Key::Space, true);
    input.SetKey(Key::Space, false);
    runtime.StepFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    // The release is already queued but held back a frame, so the key counts as held in the frame
    // of its press. Code that polls GetKey would otherwise miss quick taps.
    EXPECT_TRUE(input.GetKey(Key::Space));
    runtime.StepFrame();
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST_F(InputTest, TheKeyboardFeedsTheRelay) {
    MakeControls();
    input.SetKey(Key::W, true);
    input.SetKey(Key::D, true);
    input.SetKey(Key::LeftShift, true);
    runtime.StepFrame();
    // W and D together would make (1, 1), which is longer than a single key's vector. It is scaled
    // to length 1, so each part is 1 / sqrt(2) = 0.7071 and walking diagonally is no faster.
    EXPECT_NEAR(relay->move.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(relay->move.y, 0.7071f, 1e-4f);
    EXPECT_TRUE(relay->sprint);
    EXPECT_FALSE(relay->analogMovement);
    EXPECT_EQ(playerInput->CurrentControlScheme(), InputSystem::kKeyboardMouseScheme);
    input.SetKey(Key::D, false);
    input.SetKey(Key::LeftShift, false);
    runtime.StepFrame();
    EXPECT_EQ(relay->move, glm::vec2(0, 1));
    EXPECT_FALSE(relay->sprint);

    // Looking with the mouse needs its right button.
    input.SetMousePosition({500, 250});
    runtime.StepFrame();
    input.SetMousePosition({510, 240});
    runtime.StepFrame();
    EXPECT_EQ(relay->look, glm::vec2(0.0f));
    input.SetMouseButton(1, true);
    input.SetMousePosition({520, 230});
    runtime.StepFrame();
    // The pointer went from (510, 240) to (520, 230), a delta of (10, -10). Each pixel turns by
    // 0.15, giving 1.5, and y changes sign on the way to the relay: a pointer moving down yields a
    // positive look.y.
    EXPECT_NEAR(relay->look.x, 10 * 0.15f, 1e-5f);
    EXPECT_NEAR(relay->look.y, 10 * 0.15f, 1e-5f) << "dragging down the screen looks down";
    // The right button is still held here, so the zero comes from the pointer standing still. The
    // look value must be written anew each frame, or the last turn would go on for ever.
    runtime.StepFrame();
    EXPECT_EQ(relay->look, glm::vec2(0.0f)) << "no movement, no turn";

    // Keys held while the window loses the focus are let go.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleSdlEvent(focus);
    runtime.StepFrame();
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_EQ(relay->move, glm::vec2(0.0f));
}

TEST_F(InputTest, AScriptedTouchDrivesTheJoystickAndTheLookArea) {
    MakeControls();
    // Finger 0 starts at x = 200, on the stick's half, and finger 1 at x = 700, on the look
    // area's. Frame 5 has no events on purpose: both fingers are down but still, which is what the
    // check for a look of zero relies on.
    const engine::InputScript script = engine::InputScript::Parse(R"({
        "screen": [1000, 500], "touchScreen": true,
        "events": [
            {"frame": 2, "touch": 0, "action": "down", "position": [200, 200]},
            {"frame": 3, "touch": 0, "action": "move", "position": [225, 200]},
            {"frame": 3, "touch": 1, "action": "down", "position": [700, 200]},
            {"frame": 4, "touch": 0, "action": "move", "position": [200, 400]},
            {"frame": 4, "touch": 1, "action": "move", "position": [710, 190]},
            {"frame": 6, "touch": 0, "action": "up", "position": [200, 400]},
            {"frame": 6, "touch": 1, "action": "up", "position": [710, 190]}
        ]})",
                                                                  "walk.json");
    input.SetScript(script);
    // Script frames count from 1, so two steps play the event of frame 2. The checks below depend
    // on this count: each further step plays the next frame of the script.
    runtime.StepFrames(2);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(relay->move, glm::vec2(0.0f)) << "the floating stick centres where the touch came down";
    runtime.StepFrame();
    EXPECT_NEAR(relay->move.x, 0.5f, 1e-5f) << "25 pixels of a 50 pixel range";
    EXPECT_TRUE(relay->analogMovement);
    EXPECT_TRUE(look->IsHeld());
    EXPECT_EQ(input.ControlScheme(), "Touch");
    runtime.StepFrame();
    // The finger is now at (200, 400), 200 pixels straight above the stick's centre at (200, 200).
    // The range is 50 pixels, so the tilt of 4 is cut to 1; the 25 pixels to the right from the
    // frame before are gone, as tilt is measured from the centre.
    EXPECT_EQ(relay->move, glm::vec2(0, 1)) << "held at full tilt beyond the range";
    // The finger moved by (10, -10): 10 pixels times 0.2 is 2 for the frame, and times 60 frames a
    // second it is 120. The mouse's look is left as an amount per frame, so the two must not be
    // compared without regard to analogMovement.
    EXPECT_NEAR(relay->look.x, 10 * 0.2f * 60.0f, 1e-2f) << "per second under touch";
    EXPECT_NEAR(relay->look.y, 10 * 0.2f * 60.0f, 1e-2f);
    runtime.StepFrame();
    EXPECT_EQ(relay->look, glm::vec2(0.0f)) << "a still finger turns nothing";
    runtime.StepFrame();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(relay->move, glm::vec2(0.0f));
}

TEST_F(InputTest, TouchesTheInterfaceClaimsDoNotReachTheControls) {
    MakeControls();
    input.SetTouchSupported(true);
    std::vector<int32_t> asked;
    std::vector<TouchPhase> finished;
    // The first callback is asked about a touch that begins and claims it by returning true; the
    // second hears when a claimed touch finishes. Both hold references to this test's local
    // vectors while the input system belongs to the fixture and lives longer, so the claimant is
    // removed before the test ends.
    const int claimant = input.AddTouchClaimant(
        [&](const engine::Touch& touch) {
            asked.push_back(touch.fingerId);
            return touch.position.y > 400.0f; // a button along the top
        },
        [&](const engine::Touch& touch) { finished.push_back(touch.phase); });
    // This touch lies on the stick's half of the screen, so only the claim, made because y = 450
    // is above 400, keeps the stick from taking it.
    input.PushTouch(0, TouchAction::Down, {100, 450});
    runtime.StepFrame();
    EXPECT_TRUE(input.IsTouchClaimed(0));
    EXPECT_FALSE(stick->IsHeld());
    input.PushTouch(1, TouchAction::Down, {100, 100});
    runtime.StepFrame();
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(asked, (std::vector<int32_t>{0, 1})) << "asked once, when each touch began";
    input.PushTouch(0, TouchAction::Up, {100, 450});
    input.PushTouch(1, TouchAction::Up, {100, 100});
    // Both fingers end in the first of these frames. The second is there to catch a claimant being
    // told again about a touch that has already finished.
    runtime.StepFrames(2);
    EXPECT_EQ(finished, (std::vector<TouchPhase>{TouchPhase::Ended})) << "told once, of its own touch only";
    input.RemoveTouchClaimant(claimant);
    input.PushTouch(1, TouchAction::Down, {100, 100});
    runtime.StepFrame();
    ASSERT_TRUE(stick->IsHeld());
    // The change takes effect at once, with no frame in between. The finger itself stays down, so
    // the last check is about a live touch whose claim is gone, not about one that has left the
    // list.
    stick->GetObject().SetActive(false);
    EXPECT_FALSE(stick->IsHeld()) << "switched off, it lets go";
    runtime.StepFrame();
    EXPECT_FALSE(input.IsTouchClaimed(1));
}

TEST_F(InputTest, ScriptedJoystickVectorsReachTheRelayAndRunsRepeat) {
    const std::string text = R"({"events": [
        {"frame": 1, "move": [0.25, 0.5]}, {"time": 0.05, "look": [3, -2]}, {"frame": 3, "sprint": true},
        {"frame": 4, "key": "A", "down": true}, {"frame": 5, "mouse": 1, "down": true, "position": [10, 20]}]})";
    // Builds a player in the given runtime, plays the script for six frames and returns what the
    // relay held after each. It takes the input system from that runtime and not from the
    // fixture's reference, because two runtimes exist at once when the second run is made.
    auto run = [&](engine::Runtime& local) {
        engine::SceneObject& player = local.CreateObject("Player");
        engine::InputRelay& target = player.AddComponent<engine::InputRelay>();
        player.AddComponent<engine::PlayerInput>();
        InputSystem& system = local.GetSystem<InputSystem>();
        system.SetScript(engine::InputScript::Parse(text, "script.json"));
        std::vector<float> trace;
        for (int frame = 0; frame < 6; ++frame) {
            local.StepFrame();
            // Each frame adds five floats, so value c of row r, both from 0, sits at r * 5 + c:
            // index 0 is the first frame's move.x, index 5 the second frame's. Adding a value here
            // shifts the indices used below.
            trace.insert(trace.end(), {target.move.x, target.move.y, target.look.x, target.look.y,
                                       static_cast<float>(target.sprint)});
        }
        // The script's move of (0.25, 0.5) has given way to the A key pressed in frame 4. Sprint,
        // set in frame 3, has no later event and so stays on.
        EXPECT_EQ(target.move, glm::vec2(-1, 0));
        EXPECT_TRUE(target.sprint);
        EXPECT_EQ(system.MousePosition(), glm::vec2(10, 20));
        EXPECT_TRUE(system.GetMouseButton(1));
        return trace;
    };
    const std::vector<float> first = run(runtime);
    EXPECT_FLOAT_EQ(first[0], 0.25f);
    EXPECT_FLOAT_EQ(first[3 * 5 + 2], 3.0f) << "at 0.05 s: the third frame";
    engine::Runtime second;
    EXPECT_EQ(run(second), first) << "the same script gives the same input in every run";
}

TEST_F(InputTest, BadScriptsAreRejectedNamingTheField) {
    // Each entry pairs a script with the start of the message it must give, so an entry may stop
    // once the field and the fault are named. Columns count from 1: {"events": [ is 12 characters
    // long, and the missing value is reported at column 13. The entry with the byte 0xff is an
    // ordinary literal because a raw one would keep the backslash as text. 1e400 is beyond the
    // largest double, about 1.8e308.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1, 2])", "bad.json: (top): expected an object"},
        {R"({"events": [{"touch": 0, "action": "down", "position": [1, 2]}]})",
         "bad.json: events[0]: needs exactly one of \"frame\" and \"time\""},
        {R"({"events": [{"frame": 0, "key": "W", "down": true}]})",
         "bad.json: events[0].frame: must be from 1"},
        {R"({"events": [{"frame": 1, "key": "Hyper", "down": true}]})",
         "bad.json: events[0].key: no key named"},
        {R"({"events": [{"frame": 1, "touch": 0, "action": "drag", "position": [1, 2]}]})",
         "bad.json: events[0].action: expected \"down\""},
        {R"({"events": [{"frame": 1, "touch": 0, "action": "down"}]})",
         "bad.json: events[0].position: is missing"},
        {R"({"events": [{"frame": 1, "touch": 0, "action": "move", "position": [1, "x"]}]})",
         "bad.json: events[0].position[1]: expected a number"},
        {R"({"events": [{"frame": 1, "mouse": 9, "down": true}]})",
         "bad.json: events[0].mouse: must be from 0 to 4"},
        {R"({"events": [{"frame": 1, "move": [1, 0], "look": [1, 0]}]})", "bad.json: events[0]: holds both"},
        {R"({"screen": [0, 10]})", "bad.json: screen: expected whole numbers"},
        {R"({"orientation": 6})", "bad.json: orientation: must be from 0 to 5"},
        {R"({"events": [)", "bad.json: malformed JSON: parse error at line 1, column 13: syntax error while "
                            "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {R"({"events": [{"time": 1e400, "move": [0, 1]}]})",
         "bad.json: malformed JSON: number overflow parsing '1e400'"},
        {R"({"events": [{"frame": 1, "move": [-1e400, 0]}]})",
         "bad.json: malformed JSON: number overflow parsing '-1e400'"},
        {R"({"events": [{"frame": 1.5, "key": "W", "down": true}]})",
         "bad.json: events[0].frame: expected a whole number"},
        {R"({"events": [{"frame": 1, "frame": 2, "key": "W", "down": true}]})",
         "bad.json: the key 'frame' is given twice in the object at 'events[0]'"},
        {R"({"events": [{"frame": 1, "key": "W\u0001", "down": true}]})",
         "bad.json: events[0].key: no key named \"W\\x01\""},
        {R"({"evnts": []})", "bad.json: (top): unknown field \"evnts\"; a script takes base, screen, "
                             "touchScreen, orientation, points and events"},
        {R"({"events": [{"frame": 1, "touch": 0, "action": "down", "position": "Shot"}]})",
         "bad.json: events[0].position: no point named \"Shot\""},
        {R"({"points": {"Shot": [1, "x"]}})", "bad.json: points.Shot[1]: expected a number"},
        {R"({"points": [1, 2]})", "bad.json: points: expected an object of named [x, y] points"},
        {R"({"base": 3})", "bad.json: base: expected a text"},
        {R"({"base": "../secrets.json"})",
         "bad.json: base: expected the file name of a script in the same folder, not \"../secrets.json\""},
        {R"({"base": "/etc/input.json"})",
         "bad.json: base: expected the file name of a script in the same folder"},
        {R"({"base": ".."})", "bad.json: base: expected the file name of a script in the same folder"},
        {R"({"events": [{"frame": 1, "tuch": 0, "action": "down", "position": [1, 2]}]})",
         "bad.json: events[0]: unknown field \"tuch\"; an event names one input: touch, key, mouse, "
         "mousePosition, move, look and sprint"},
        {R"({"events": [{"frame": 1, "touch": 0, "action": "down", "positon": [1, 2]}]})",
         "bad.json: events[0]: unknown field \"positon\"; a touch event takes frame or time, touch, action "
         "and "
         "position"},
        {R"({"events": [{"frame": 1, "key": "W", "down": true, "position": [1, 2]}]})",
         "bad.json: events[0]: unknown field \"position\"; a key event takes frame or time, key and down"},
        {R"({"events": [{"frame": 1, "move": [0, 1], "": 1}]})",
         "bad.json: events[0]: unknown field \"\"; a move event takes frame or time and move"},
        {"{\"events\": [{\"frame\": 1, \"key\": \"W\xff\", \"down\": true}]}",
         "bad.json: malformed JSON: parse error at line 1, column 35: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte; last read: '\"W\\xff'"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            engine::InputScript::Parse(text, "bad.json");
            // Reached only when Parse did not throw. The failure is not fatal, so the remaining
            // entries are still tried.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const engine::ArgumentError& error) {
            // Searching backwards from position 0 can match only at the very start, so the result
            // is 0 when the message begins with the expected text and npos otherwise.
            EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
        }
    }
    EXPECT_THROW(engine::InputScript::Load("/nonexistent/input.json"), engine::IoError);
}

TEST_F(InputTest, OrientationComesFromTheScreenOrASetting) {
    EXPECT_EQ(input.Orientation(), engine::ScreenOrientation::LandscapeLeft);
    input.SetScreenSize(1080, 1920);
    EXPECT_EQ(input.Orientation(), engine::ScreenOrientation::Portrait);
    // The numbers are checked as well as the names because a script gives its orientation as a
    // number from 0 to 5; reordering the enumerators would change what existing scripts mean.
    EXPECT_EQ(static_cast<int>(input.Orientation()), 1);
    // An explicit setting wins over the shape of the screen, which is still 1080 by 1920 here.
    // Clearing it with nullopt lets the shape decide again.
    input.SetOrientationSetting(engine::ScreenOrientation::LandscapeRight);
    EXPECT_EQ(static_cast<int>(input.Orientation()), 4);
    input.SetOrientationSetting(std::nullopt);
    EXPECT_EQ(input.Orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_THROW(input.SetOrientationSetting(static_cast<engine::ScreenOrientation>(9)),
                 engine::ArgumentError);
    EXPECT_THROW(input.SetScreenSize(0, 10), engine::ArgumentError);
}

TEST_F(InputTest, SdlEventsArriveInScreenPixelsFromTheBottomLeft) {
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 40;
    input.HandleSdlEvent(click);
    SDL_Event copy = click;
    // SDL can also report a touch as a mouse event, marked by this id. The copy uses the right
    // button so that, if it were let through, it would show on button 1 and not hide behind the
    // real left click.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_RIGHT;
    input.HandleSdlEvent(copy);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    input.HandleSdlEvent(key);
    runtime.StepFrame();
    EXPECT_EQ(input.MousePosition(), glm::vec2(100, 460));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButton(1)) << "SDL's copy of a touch as a click is left out";
    EXPECT_TRUE(input.GetKey(Key::LeftShift));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 987654321;
    // SDL gives finger positions as fractions of the window from the top left: x is 0.25 * 1000 =
    // 250 and y is (1 - 0.25) * 500 = 375.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    input.HandleSdlEvent(finger);
    runtime.StepFrame();
    EXPECT_TRUE(input.TouchSupported());
    const engine::Touch* touch = nullptr;
    // Looked up by id and not by index, since the left mouse button is still down from the click
    // above and may have a touch of its own in the list.
    for (const engine::Touch& t : input.Touches()) {
        touch = t.fingerId == 0 ? &t : touch;
    }
    ASSERT_NE(touch, nullptr) << "SDL's finger ids become small ones";
    EXPECT_EQ(touch->position, glm::vec2(250, 375));
    EXPECT_EQ(input.ControlScheme(), "Touch");

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For this event data1 is the new width and data2 the new height. The orientation follows
    // without a frame being stepped.
    resize.window.data1 = 600;
    resize.window.data2 = 800;
    input.HandleSdlEvent(resize);
    EXPECT_EQ(input.Orientation(), engine::ScreenOrientation::Portrait);
}

// A variant for another screen names only its screen and where its points lie there; the base's events play
// at those points, and a chain of bases that loops is refused.
TEST(InputScript, AVariantPlaysItsBasesEventsAtItsOwnPoints) {
    const std::filesystem::path folder = testsupport::ScratchFolder("input-script-base");
    // Returns the full path so that a file can be written and loaded in one expression. The stream
    // is a temporary, closed at the end of its statement, so the text is on disk before the path
    // is returned.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    };
    write("Base.json", R"({"screen": [1280, 720], "points": {"Shot": [1193, 87], "Look": [600, 300]},
        "events": [{"frame": 5, "touch": 0, "action": "down", "position": "Shot"},
                   {"frame": 6, "mouse": 0, "down": true, "position": "Look"},
                   {"frame": 7, "touch": 0, "action": "up", "position": [10, 20]}]})");
    const engine::InputScript portrait =
        engine::InputScript::Load(write("Portrait.json", R"({"base": "Base.json",
        "screen": [720, 1280], "points": {"Shot": [633, 87]},
        "events": [{"frame": 9, "move": [0, 1]}]})"));
    EXPECT_EQ(portrait.screen, glm::ivec2(720, 1280)) << "the variant's settings replace the base's";
    // A mouse event with a position turns into two, a move and a press, so the base's three events
    // become four and the variant's own is the fifth: index 1 is the mouse's move, 3 the touch's
    // release and 4 the variant's event.
    ASSERT_EQ(portrait.events.size(), 5u) << "the base's events (the mouse's move and press), then its own";
    EXPECT_EQ(portrait.events[0].input.value, glm::vec2(633, 87)) << "at the variant's point";
    EXPECT_EQ(portrait.events[1].input.value, glm::vec2(600, 300)) << "a point it does not name stays";
    // A position written as numbers is taken as it stands: it is not scaled from the base's screen
    // to the variant's.
    EXPECT_EQ(portrait.events[3].input.value, glm::vec2(10, 20));
    EXPECT_EQ(portrait.events[4].frame, 9);

    write("Loop.json", R"({"base": "Loop.json"})");
    try {
        engine::InputScript::Load((folder / "Loop.json").string());
        ADD_FAILURE() << "a loop of bases was accepted";
    } catch (const engine::ArgumentError& error) {
        // The loop is caught by the limit on depth, so an honest chain of more than 8 bases is
        // refused with the same message.
        EXPECT_NE(std::string(error.what()).find("base: scripts based on one another more than 8 deep"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_THROW(engine::InputScript::Load(write("Orphan.json", R"({"base": "Missing.json"})")),
                 engine::IoError);
}

// The format's page shows one complete script; it must load and play as the page says.
TEST(InputScriptDoc, ExampleLoadsAndPlays) {
    const std::string page = std::string(RUNEWAKE_ASSETS_DIR) + "/../docs/input-scripts.md";
    const std::string text = engine::FileSystem::ReadAllText(page);
    const size_t start = text.find("```json\n");
    ASSERT_NE(start, std::string::npos) << page << " shows no example";
    const size_t end = text.find("\n```", start);
    ASSERT_NE(end, std::string::npos);
    const engine::InputScript script =
        engine::InputScript::Parse(text.substr(start + 8, end - start - 8), "docs/input-scripts.md");
    EXPECT_EQ(script.screen, glm::ivec2(1280, 720));

    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    engine::SceneObject& player = runtime.CreateObject("Player");
    const engine::InputRelay& relay = player.AddComponent<engine::InputRelay>();
    player.AddComponent<engine::PlayerInput>();
    InputSystem& input = runtime.GetSystem<InputSystem>();
    input.SetScript(script);
    // The step counts from here on follow the times in the page's example, so a change to that
    // example needs a matching change here.
    runtime.StepFrames(10);
    EXPECT_EQ(relay.move, glm::vec2(0, 1)) << "walking from frame 10";
    EXPECT_TRUE(relay.sprint);
    // This makes 310 frames, about 5.17 seconds at 60 frames a second, just past the five-second
    // mark.
    runtime.StepFrames(300);
    EXPECT_EQ(relay.move, glm::vec2(0)) << "stopped once five seconds have passed";
    EXPECT_FALSE(relay.sprint);
    runtime.StepFrames(10);
    EXPECT_TRUE(input.GetKey(Key::Space));
    runtime.StepFrames(21);
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_EQ(input.MousePosition(), glm::vec2(700, 360));
    EXPECT_FALSE(input.GetMouseButton(1));
}

} // namespace
