/*
 * Turns queued input into one consistent snapshot per frame and hands it to whoever uses it. Push
 * and the setters built on it only append to a queue; OnInput ages the previous snapshot, adds the
 * script events now due and applies the queue, putting back whatever must wait a frame. The
 * resulting touches are offered to claimants first and to on-screen controls second, with a shared
 * list of claims keeping one finger from serving two owners. Players are fed after that, and
 * scripted relay values are written last.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/CallGuarded.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRelay.h"
#include "engine/input/InputScript.h"
#include "engine/input/OnScreenControl.h"
#include "engine/input/PlayerInput.h"

#include <algorithm>

namespace engine {

namespace {

// A touch in either phase stays listed for the rest of its frame and is removed by the next
// BeginFrame.
bool Finished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

// The events a pending event waits behind: those for the same finger, button or key.
bool SameTarget(const InputEvent& a, const InputEvent& b) {
    // The kind matters as much as the id: finger 0, mouse button 0 and the key with code 0 share
    // an id but never wait for one another.
    return a.kind == b.kind && a.id == b.id;
}

} // namespace

InputSystem::InputSystem(Runtime& runtime) : runtime_(runtime) {}

InputSystem::~InputSystem() {
    // Enlist accepts a member only while its system_ is null, so clearing it lets controls and
    // players that outlive this system join another, and leaves them no pointer to a destroyed
    // one.
    for (OnScreenControl* control : controls_) {
        control->system_ = nullptr;
    }
    for (PlayerInput* player : players_) {
        player->system_ = nullptr;
    }
}

InputSystem& InputSystem::Current() {
    return Runtime::Current().GetSystem<InputSystem>();
}

// ---------------------------------------------------------------- queries

const Touch& InputSystem::GetTouch(int index) const {
    // Tested while still signed: a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= TouchCount()) {
        throw ArgumentError("no touch " + std::to_string(index) + " (" + std::to_string(TouchCount()) +
                            " touches this frame)");
    }
    return touches_[static_cast<size_t>(index)];
}

bool InputSystem::IsTouchClaimed(int32_t fingerId) const {
    return std::any_of(claims_.begin(), claims_.end(),
                       [&](const Claim& c) { return c.fingerId == fingerId; });
}

bool InputSystem::GetMouseButton(int button) const {
    // A button out of range simply reads as not held, whereas SetMouseButton throws for it.
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].held;
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].pressed;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<size_t>(button)].released;
}

bool InputSystem::GetKey(Key key) const {
    return key >= Key::A && key < Key::Count && keys_[static_cast<size_t>(key)].held;
}
bool InputSystem::GetKeyDown(Key key) const {
    return key >= Key::A && key < Key::Count && keys_[static_cast<size_t>(key)].pressed;
}
bool InputSystem::GetKeyUp(Key key) const {
    return key >= Key::A && key < Key::Count && keys_[static_cast<size_t>(key)].released;
}

ScreenOrientation InputSystem::Orientation() const {
    // A setting wins even when it is Unknown or AutoRotation; it is returned as stored, not
    // resolved from the size.
    if (orientationSetting_) {
        return *orientationSetting_;
    }
    if (screenWidth_ <= 0 || screenHeight_ <= 0) {
        return ScreenOrientation::Unknown;
    }
    // A 720x1280 screen is portrait; a square one counts as landscape left.
    return screenHeight_ > screenWidth_ ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

float InputSystem::FrameSeconds() const {
    return runtime_.UnscaledDeltaTime();
}

// ---------------------------------------------------------------- producing input

void InputSystem::Push(const InputEvent& event) {
    pending_.push_back(event);
}

void InputSystem::PushTouch(int32_t fingerId, TouchAction action, glm::vec2 position) {
    Push({InputEvent::Kind::Touch, fingerId, action, position, false});
}

void InputSystem::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) {
        throw ArgumentError("no mouse button " + std::to_string(button) + " (0 to 4)");
    }
    Push({InputEvent::Kind::MouseButton, button, TouchAction::Down, {}, down});
}

void InputSystem::SetMousePosition(glm::vec2 position) {
    Push({InputEvent::Kind::MousePosition, 0, TouchAction::Move, position, false});
}

void InputSystem::SetKey(Key key, bool down) {
    if (key < Key::A || key >= Key::Count) {
        throw ArgumentError("no key " + std::to_string(static_cast<int32_t>(key)));
    }
    // The action and the position are only fillers here: Apply reads nothing but the id and down
    // for a key.
    Push({InputEvent::Kind::Key, static_cast<int32_t>(key), TouchAction::Down, {}, down});
}

void InputSystem::ReleaseAll() {
    // Releases are queued for all keys, held or not, because ApplyKey ignores one that changes
    // nothing. A press still waiting in the queue is covered too, as its release lines up behind
    // it.
    for (size_t k = 0; k < kKeyCount; ++k) {
        SetKey(static_cast<Key>(k), false);
    }
    for (int button = 0; button < kMouseButtons; ++button) {
        SetMouseButton(button, false);
    }
    for (const Touch& touch : touches_) {
        // The mouse's touch is left out because releasing button 0 above already lifts it, through
        // ApplyButton.
        if (touch.fingerId != kMouseFinger) {
            PushTouch(touch.fingerId, TouchAction::Cancel, touch.position);
        }
    }
}

void InputSystem::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentError("the screen size " + std::to_string(width) + "x" + std::to_string(height) +
                            " is not positive");
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

void InputSystem::SetOrientationSetting(std::optional<ScreenOrientation> orientation) {
    if (orientation && (static_cast<int32_t>(*orientation) < 0 || static_cast<int32_t>(*orientation) > 5)) {
        throw ArgumentError("screen orientation codes are 0 to 5");
    }
    // An empty value removes the setting, so Orientation goes back to comparing the screen's
    // sides.
    orientationSetting_ = orientation;
}

void InputSystem::SetTouchSupported(bool supported) {
    touchSupported_ = supported;
}

void InputSystem::SetScript(const InputScript& script) {
    // Settings the script leaves out keep their current values.
    if (script.screen) {
        SetScreenSize(script.screen->x, script.screen->y);
    }
    if (script.touchScreen) {
        SetTouchSupported(*script.touchScreen);
    }
    if (script.orientation) {
        SetOrientationSetting(script.orientation);
    }
    // A new script replaces the old one's remaining events, but those already moved to the pending
    // queue still play.
    scriptByFrame_.clear();
    scriptByTime_.clear();
    nextByFrame_ = nextByTime_ = 0;
    for (const InputScript::Event& event : script.events) {
        // An event without a frame number keeps the default -1 and is scheduled by its time
        // instead.
        if (event.frame >= 0) {
            scriptByFrame_.push_back({event.frame, event.input});
        } else {
            scriptByTime_.push_back({event.time, event.input});
        }
    }
    // The sort must be stable: a "down" and an "up" both at frame 10 have to stay in file order,
    // or the lift would come before the touch and be ignored.
    std::stable_sort(scriptByFrame_.begin(), scriptByFrame_.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    std::stable_sort(scriptByTime_.begin(), scriptByTime_.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
}

// ---------------------------------------------------------------- registrations

int InputSystem::AddTouchClaimant(TouchBegan began, TouchFinished finished) {
    if (!began) {
        throw ArgumentError("the touch claimant is empty");
    }
    claimants_.push_back(
        std::make_shared<const Claimant>(Claimant{nextClaimantId_, std::move(began), std::move(finished)}));
    // Ids start at 1 and are not reused, so a claim can hold an id after its claimant is gone
    // without matching a newer one.
    return nextClaimantId_++;
}

void InputSystem::RemoveTouchClaimant(int id) {
    // Claims the claimant already holds are kept: its touches stay claimed until they end, and
    // FinishClaimedTouches then finds nobody to tell.
    std::erase_if(claimants_, [id](const auto& c) { return c->id == id; });
}

template <typename T>
void InputSystem::Enlist(T& member, std::vector<T*>& list) {
    // Adding a member twice does nothing, nor does adding one that belongs to another system; it
    // has to be removed there first.
    if (member.system_ == nullptr) {
        member.system_ = this;
        list.push_back(&member);
    }
}

template <typename T>
bool InputSystem::Delist(T& member, std::vector<T*>& list) {
    if (member.system_ != this) {
        return false;
    }
    // ForEachEnlisted checks this pointer, so clearing it also stops a visit still due in the
    // current pass.
    member.system_ = nullptr;
    std::erase(list, &member);
    return true;
}

void InputSystem::AddControl(OnScreenControl& control) {
    Enlist(control, controls_);
}

void InputSystem::RemoveControl(OnScreenControl& control) {
    if (Delist(control, controls_)) {
        // The finger becomes unclaimed, but a control can pick it up only while it is in its Began
        // phase.
        std::erase_if(claims_, [&](const Claim& c) { return c.control == &control; });
    }
}

void InputSystem::AddPlayerInput(PlayerInput& input) {
    Enlist(input, players_);
}

void InputSystem::RemovePlayerInput(PlayerInput& input) {
    Delist(input, players_);
}

// ---------------------------------------------------------------- the input phase

void InputSystem::OnInput() {
    // The order matters. Clearing the per-frame flags after ApplyPending would erase this frame's
    // presses, and script events queued after it would come a frame late. Scripted relay values go
    // last so that they are written after the players' Feed.
    BeginFrame();
    QueueScriptEvents();
    ApplyPending();
    ClaimBeganTouches();
    FinishClaimedTouches();
    ForEachEnlisted(controls_, controlsScratch_, [this](OnScreenControl& control) { DriveControl(control); });
    ForEachEnlisted(players_, playersScratch_, [this](PlayerInput& player) { player.Feed(*this); });
    DeliverScriptedRelayInput();
}

void InputSystem::BeginFrame() {
    std::erase_if(touches_, [](const Touch& t) { return Finished(t.phase); });
    // Runs after the finished touches are gone, so their claims go with them and a new touch with
    // the same finger id starts unclaimed.
    std::erase_if(claims_, [this](const Claim& c) { return FindTouch(c.fingerId) == nullptr; });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
    for (Switch& button : buttons_) {
        button.pressed = button.released = false;
    }
    for (Switch& key : keys_) {
        key.pressed = key.released = false;
    }
    // Taken before this frame's positions are applied, so MouseDelta spans all the movement
    // applied in this frame.
    previousMousePosition_ = mousePosition_;
}

void InputSystem::QueueScriptEvents() {
    const int64_t frame = runtime_.FrameCount();
    // Comparing with <= rather than == means an event whose frame number has already passed still
    // plays, at the next chance.
    while (nextByFrame_ < scriptByFrame_.size() && scriptByFrame_[nextByFrame_].at <= frame) {
        Push(scriptByFrame_[nextByFrame_++].event);
    }
    const double now = runtime_.RealTime();
    while (nextByTime_ < scriptByTime_.size() && scriptByTime_[nextByTime_].at <= now) {
        Push(scriptByTime_[nextByTime_++].event);
    }
}

void InputSystem::ApplyPending() {
    // Leaves pending_ empty to collect what must wait. Those events then stand ahead of anything
    // pushed before the next input phase, which keeps the order.
    applying_.swap(pending_);
    // Input that would undo a change made this frame (a key pressed and released between two frames)
    // waits for the next frame, and so does everything after it for the same finger, button or key.
    for (const InputEvent& event : applying_) {
        // Take W down, up, down in one frame. The first is applied and the up is refused, since it
        // would hide the press. Without this test the second down would be dropped as no change,
        // and next frame's up would leave W released though it was last pressed.
        const bool behind = std::any_of(pending_.begin(), pending_.end(), [&](const InputEvent& waiting) {
            return SameTarget(waiting, event);
        });
        if (behind || !Apply(event)) {
            pending_.push_back(event);
        }
    }
    applying_.clear();
}

bool InputSystem::Apply(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Touch:
        if (!ApplyTouch(event.id, event.action, event.value)) {
            return false;
        }
        // Touches made by the mouse must not switch the scheme to touch.
        if (event.id != kMouseFinger) {
            scheme_ = &kTouchScheme;
        }
        return true;
    case InputEvent::Kind::MouseButton:
        if (!ApplyButton(event.id, event.down)) {
            return false;
        }
        scheme_ = &kKeyboardMouseScheme;
        return true;
    case InputEvent::Kind::MousePosition:
        // A position event that repeats the current position is not movement and leaves the scheme
        // alone.
        if (event.value != mousePosition_) {
            scheme_ = &kKeyboardMouseScheme;
        }
        mousePosition_ = event.value;
        if (!touchSupported_ && buttons_[0].held) {
            // The result can be ignored because ApplyTouch never refuses a Move.
            ApplyTouch(kMouseFinger, TouchAction::Move, mousePosition_);
        }
        return true;
    case InputEvent::Kind::Key:
        if (!ApplyKey(static_cast<Key>(event.id), event.down)) {
            return false;
        }
        scheme_ = &kKeyboardMouseScheme;
        return true;
    case InputEvent::Kind::Move:
        // Held until DeliverScriptedRelayInput at the end of this phase; a later Move in the same
        // frame replaces it.
        scriptedMove_ = event.value;
        return true;
    case InputEvent::Kind::Look:
        scriptedLook_ = event.value;
        return true;
    case InputEvent::Kind::Sprint:
        scriptedSprint_ = event.down;
        return true;
    }
    return true;
}

// The pointer leads into touches_, so it is good only until a touch is added or removed.
Touch* InputSystem::FindTouch(int32_t fingerId) {
    for (Touch& touch : touches_) {
        if (touch.fingerId == fingerId) {
            return &touch;
        }
    }
    return nullptr;
}

bool InputSystem::ApplyTouch(int32_t fingerId, TouchAction action, glm::vec2 position) {
    Touch* touch = FindTouch(fingerId);
    // A Down for a finger already on the screen is not a second touch; it falls through and is
    // treated like a Move.
    if (action == TouchAction::Down && touch == nullptr) {
        touches_.push_back({fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
        return true;
    }
    if (touch == nullptr) {
        return true; // a finger that is not down: nothing to move or lift
    }
    if (Finished(touch->phase)) {
        return action != TouchAction::Down; // a new touch of the same finger starts next frame
    }
    const bool lifting = action == TouchAction::Up || action == TouchAction::Cancel;
    if (lifting && touch->phase == TouchPhase::Began) {
        return false; // let Began be seen for a frame
    }
    // A cancelled touch keeps its last position; an Up first moves the touch to where it was
    // lifted.
    if (action != TouchAction::Cancel) {
        // Adds up over the frame: moves from x 200 to 210 and then to 230 give a delta of 30.
        touch->deltaPosition += position - touch->position;
        touch->position = position;
    }
    if (lifting) {
        touch->phase = action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
    } else if (touch->phase != TouchPhase::Began && touch->deltaPosition != glm::vec2(0.0f)) {
        // A touch that moves in its first frame stays Began, since claimants and controls look
        // only for that phase.
        touch->phase = TouchPhase::Moved;
    }
    return true;
}

bool InputSystem::ApplyButton(int button, bool down) {
    Switch& state = buttons_[static_cast<size_t>(button)];
    if (state.held == down) {
        return true;
    }
    // The switch is tested first, so the mouse's touch is not changed when the button has to wait.
    // If the touch refuses, the button waits as well, and the two change in the same frame.
    if (state.Undoes(down) ||
        (button == 0 && !touchSupported_ &&
         !ApplyTouch(kMouseFinger, down ? TouchAction::Down : TouchAction::Up, mousePosition_))) {
        return false;
    }
    state.Set(down);
    return true;
}

bool InputSystem::ApplyKey(Key key, bool down) {
    Switch& state = keys_[static_cast<size_t>(key)];
    // Repeated downs for a held key end here, so pressed is set only in the frame it really went
    // down.
    if (state.held == down) {
        return true;
    }
    if (state.Undoes(down)) {
        return false;
    }
    state.Set(down);
    return true;
}

void InputSystem::ClaimBeganTouches() {
    for (const Touch& touch : touches_) {
        if (touch.phase != TouchPhase::Began || IsTouchClaimed(touch.fingerId)) {
            continue;
        }
        // A claimant may add or remove claimants: ask the ones there were when the touch began.
        claimantsAsked_.assign(claimants_.begin(), claimants_.end());
        for (const auto& claimant : claimantsAsked_) {
            // Stays false unless began returns true, so a call that gives no answer does not take
            // the touch.
            bool taken = false;
            CallGuarded([&] { taken = claimant->began(touch); });
            if (taken) {
                // The null control marks this as a claimant's claim. Storing the id rather than a
                // pointer lets the claimant be removed while the touch is still down.
                claims_.push_back({touch.fingerId, nullptr, claimant->id});
                break;
            }
        }
    }
    // Lets go of the shared references, so that claimants removed meanwhile can be destroyed.
    claimantsAsked_.clear();
}

void InputSystem::FinishClaimedTouches() {
    // Gathered first: a claimant's answer may switch controls off, which drops their claims.
    claimsFinished_.clear();
    for (const Claim& claim : claims_) {
        const Touch* touch = FindTouch(claim.fingerId);
        // Touches held by controls are left to DriveControl. The claim itself remains until the
        // next BeginFrame, so the touch still counts as claimed in the frame it ends.
        if (claim.control == nullptr && touch != nullptr && Finished(touch->phase)) {
            claimsFinished_.emplace_back(*touch, claim.claimant);
        }
    }
    // No structured bindings here: clang before 16 cannot capture them in the lambdas below.
    for (const auto& entry : claimsFinished_) {
        const Touch& touch = entry.first;
        const int id = entry.second;
        // Looked up anew for each touch, because an earlier answer may have removed this claimant.
        const auto owner =
            std::find_if(claimants_.begin(), claimants_.end(), [id](const auto& c) { return c->id == id; });
        if (owner == claimants_.end() || !(*owner)->finished) {
            continue;
        }
        const std::shared_ptr<const Claimant> answering = *owner; // it may remove its own claimant
        CallGuarded([&] { answering->finished(touch); });
    }
    claimsFinished_.clear();
}

template <typename T, typename Visit>
void InputSystem::ForEachEnlisted(const std::vector<T*>& list, std::vector<T*>& scratch, Visit visit) {
    // Over a copy: a visit may switch members on or off. Those that left during the pass are skipped.
    scratch.assign(list.begin(), list.end());
    // Members added during the pass are not in the copy and get their first visit in the next
    // frame.
    for (T* member : scratch) {
        if (member->system_ != this) {
            continue;
        }
        CallGuarded([&] { visit(*member); });
    }
}

void InputSystem::DriveControl(OnScreenControl& control) {
    if (!control.IsHeld()) {
        for (const Touch& touch : touches_) {
            // Only a touch that begins on the control presses it; a finger sliding onto it later
            // does not. Where controls overlap, the one enlisted first gets the touch.
            if (touch.phase == TouchPhase::Began && !IsTouchClaimed(touch.fingerId) &&
                control.Contains(touch.position, *this)) {
                // Claimed before OnPress runs, so if that call removes the control, RemoveControl
                // finds the claim and drops it. Claimant 0 matches no real claimant.
                claims_.push_back({touch.fingerId, &control, 0});
                control.finger_ = touch.fingerId;
                control.OnPress(touch, *this);
                return;
            }
        }
        return;
    }
    const Touch* touch = FindTouch(*control.finger_);
    // The touch may have finished in this frame or be gone from the list already; either way the
    // control lets go.
    if (touch == nullptr || Finished(touch->phase)) {
        control.Release();
    } else if (touch->phase != TouchPhase::Began) {
        control.OnDrag(*touch, *this);
    }
}

void InputSystem::DeliverScriptedRelayInput() {
    if (!scriptedMove_ && !scriptedLook_ && !scriptedSprint_) {
        return;
    }
    // Without a relay in the scene the values are still reset below, so they do not turn up later
    // when one appears.
    if (InputRelay* relay = runtime_.FindFirstComponent<InputRelay>()) {
        if (scriptedMove_) {
            relay->MoveInput(*scriptedMove_);
            relay->analogMovement = true;
        }
        if (scriptedLook_) {
            relay->LookInput(*scriptedLook_);
        }
        if (scriptedSprint_) {
            relay->SprintInput(*scriptedSprint_);
        }
    }
    // Each scripted value is delivered once; left set, it would be written to the relay again
    // every frame.
    scriptedMove_.reset();
    scriptedLook_.reset();
    scriptedSprint_.reset();
}

} // namespace engine
