#pragma once
// The frame's input: touches, mouse, keyboard, the screen's size and orientation, and the control scheme in
// use. Whoever produces input (the window, scripted input, tests) pushes it at any time; it takes effect in
// order at the next input phase, the first phase of a frame, so every component sees the same input all
// frame. In that phase the system also hands touches to the interface and the on-screen controls and feeds
// the keyboard and mouse to the players' relays.
//
// The window feeds it every SDL event through HandleSdlEvent, which also keeps the screen size at the
// window's drawable size in pixels; others use the Push and Set calls below. The interface claims the
// touches that land on its elements with AddTouchClaimant, so that they do not also move the joystick.
#include "engine/core/EngineSystem.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;

namespace engine {

class InputRelay;
class InputScript;
class OnScreenControl;
class PlayerInput;
class Runtime;

enum class ScreenOrientation : int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

enum class TouchAction : int32_t { Down, Move, Up, Cancel };

// One piece of input as it is pushed in.
struct InputEvent {
    enum class Kind { Touch, MouseButton, MousePosition, Key, Move, Look, Sprint };
    Kind kind = Kind::Touch;
    int32_t id = 0; // the finger, the mouse button or the key
    TouchAction action = TouchAction::Down;
    glm::vec2 value{0.0f}; // a position in pixels from the bottom left, or a relay vector
    bool down = false;     // a key, a mouse button, sprint
};

class InputSystem final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::Input; }
    static constexpr int kMouseButtons = 5;     // 0 primary, 1 secondary, 2 middle, 3 and 4 side buttons
    static constexpr int32_t kMouseFinger = -1; // the finger id of the primary button as a touch
    static inline const std::string kKeyboardMouseScheme = "KeyboardMouse";
    static inline const std::string kTouchScheme = "Touch";

    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;
    // The input system of the running runtime.
    static InputSystem& Current();

    // ---- the frame's input
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // In the order the fingers came down; ArgumentError outside 0..TouchCount()-1.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    // Without a touch screen the primary mouse button is reported as a touch too (finger kMouseFinger).
    bool TouchSupported() const { return touchSupported_; }
    bool IsTouchClaimed(int32_t fingerId) const;

    // Held, pressed or released this frame; a button outside 0 to 4 never is.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const; // pressed in this frame
    bool GetMouseButtonUp(int button) const;   // released in this frame
    glm::vec2 MousePosition() const { return mousePosition_; }
    glm::vec2 MouseDelta() const { return mousePosition_ - previousMousePosition_; }

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    // The setting when one is made, else portrait when the screen is taller than wide, else landscape left.
    ScreenOrientation Orientation() const;
    // "KeyboardMouse" or "Touch": the kind of input used last.
    const std::string& ControlScheme() const { return *scheme_; }
    float FrameSeconds() const; // the unscaled length of this frame

    // ---- producing input: queued, applied at the next input phase
    void Push(const InputEvent& event);
    void PushTouch(int32_t fingerId, TouchAction action, glm::vec2 position);
    void SetMouseButton(int button, bool down); // [Limit: button 0 to 4]; ArgumentError otherwise
    void SetMousePosition(glm::vec2 position);
    void SetKey(Key key, bool down);
    // Every key and button up and every touch cancelled, as when the window loses the focus.
    void ReleaseAll();
    void HandleSdlEvent(const SDL_Event& event);
    // These take effect at once; a value outside its limit is an ArgumentError.
    void SetScreenSize(int width, int height);                                // [Limit: width and height > 0]
    void SetOrientationSetting(std::optional<ScreenOrientation> orientation); // [Limit: a code 0 to 5]
    void SetTouchSupported(bool supported);
    // Plays the script's events at their frames; its screen settings apply at once.
    void SetScript(const InputScript& script);

    // ---- who takes touches
    // `began` is asked about every touch that begins, before the on-screen controls, in the order the
    // claimants were added; the first that answers true keeps the touch, and its `finished` (if any) is
    // called in the frame the touch ends or is cancelled. Returns an id for RemoveTouchClaimant.
    using TouchBegan = std::function<bool(const Touch&)>;
    using TouchFinished = std::function<void(const Touch&)>;
    int AddTouchClaimant(TouchBegan began, TouchFinished finished = {});
    void RemoveTouchClaimant(int id);

    void AddControl(OnScreenControl& control);
    void RemoveControl(OnScreenControl& control);
    void AddPlayerInput(PlayerInput& input);
    void RemovePlayerInput(PlayerInput& input);

    void OnInput() override;

private:
    struct Claim {
        int32_t fingerId;
        const OnScreenControl* control; // null: the claimant below
        int claimant;
    };
    template <typename T>
    struct Timed {
        T at;
        InputEvent event;
    };

    template <typename T>
    void Enlist(T& member, std::vector<T*>& list);
    template <typename T>
    bool Delist(T& member, std::vector<T*>& list);
    void BeginFrame();
    void QueueScriptEvents();
    void ApplyPending();
    // False when the event must wait for the next frame (it would undo a change of this frame).
    bool Apply(const InputEvent& event);
    bool ApplyTouch(int32_t fingerId, TouchAction action, glm::vec2 position);
    bool ApplyButton(int button, bool down);
    bool ApplyKey(Key key, bool down);
    Touch* FindTouch(int32_t fingerId);
    void ClaimBeganTouches();
    void FinishClaimedTouches();
    template <typename T, typename Visit>
    void ForEachEnlisted(const std::vector<T*>& list, std::vector<T*>& scratch, Visit visit);
    void DriveControl(OnScreenControl& control);
    void DeliverScriptedRelayInput();

    Runtime& runtime_;
    std::vector<InputEvent> pending_;
    std::vector<InputEvent> applying_;
    std::vector<Touch> touches_;
    std::vector<Claim> claims_;
    bool touchSupported_ = false;

    // A key or a button: held, and whether it went down or up in this frame.
    struct Switch {
        bool held = false;
        bool pressed = false;
        bool released = false;
        // Going the other way in the frame it changed would hide that change.
        bool Undoes(bool down) const { return down ? released : pressed; }
        void Set(bool down) {
            held = down;
            (down ? pressed : released) = true;
        }
    };
    std::array<Switch, kMouseButtons> buttons_{};
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 previousMousePosition_{0.0f};
    std::array<Switch, kKeyCount> keys_{};

    int screenWidth_ = 1280; // the interface's screen starts at the same size
    int screenHeight_ = 720;
    std::optional<ScreenOrientation> orientationSetting_;
    const std::string* scheme_ = &kKeyboardMouseScheme;

    struct Claimant {
        int id;
        TouchBegan began;
        TouchFinished finished;
    };
    // Shared, so that one asked or answering stays whole while it removes itself or others.
    std::vector<std::shared_ptr<const Claimant>> claimants_;
    std::vector<std::shared_ptr<const Claimant>> claimantsAsked_;
    std::vector<std::pair<Touch, int>> claimsFinished_; // with the claimant's id
    int nextClaimantId_ = 1;
    std::vector<OnScreenControl*> controls_;
    std::vector<PlayerInput*> players_;
    std::vector<OnScreenControl*> controlsScratch_;
    std::vector<PlayerInput*> playersScratch_;

    // Scripted events by frame number and by real time, each in order, with the next one due.
    std::vector<Timed<int64_t>> scriptByFrame_;
    std::vector<Timed<double>> scriptByTime_;
    size_t nextByFrame_ = 0;
    size_t nextByTime_ = 0;
    std::optional<glm::vec2> scriptedMove_;
    std::optional<glm::vec2> scriptedLook_;
    std::optional<bool> scriptedSprint_;

    std::vector<std::pair<int64_t, int32_t>> sdlFingers_; // SDL's finger ids and the ids given to them
};

} // namespace engine
