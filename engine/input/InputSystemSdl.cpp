// The input system's translation of SDL events: window coordinates (origin top left) become screen pixels
// from the bottom left, SDL's finger ids small ones, its scancodes our keys.
#include "engine/input/InputSystem.h"

#include <SDL.h>
#include <algorithm>

namespace engine {

namespace {

// Relies on both enums running A to Z, 1 to 9 and F1 to F12 without gaps, so an offset from the
// start of a run carries over: SDL_SCANCODE_3 lies 2 past SDL_SCANCODE_1, and Digit1 plus 2 is
// Digit3. Reordering a run in Key would silently remap keys. Scancodes stand for positions on the
// keyboard, so the layout the user has chosen makes no difference. A key with no counterpart gives
// nullopt, and the caller drops its event.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int32_t>(Key::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int32_t>(Key::Digit1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int32_t>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
    // SDL places 0 after 9 while Key places Digit0 before Digit1, so 0 cannot share the offset of
    // the digits above.
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    default:
        return std::nullopt;
    }
}

// A window's drawable size in pixels and its ratio to the window coordinates of mouse events (they differ
// on high-density displays); none for an event that names no window SDL knows.
struct WindowMetrics {
    glm::ivec2 pixels;
    glm::vec2 scale;
};

std::optional<WindowMetrics> MetricsOf(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        return std::nullopt;
    }
    int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
    // A size of zero would make the divisions below meaningless, so such a window counts as having
    // no metrics.
    if (width <= 0 || height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        return std::nullopt;
    }
    // An 800 by 600 window with a 1600 by 1200 drawable gives a scale of 2 on both axes.
    return WindowMetrics{{pixelWidth, pixelHeight},
                         {static_cast<float>(pixelWidth) / static_cast<float>(width),
                          static_cast<float>(pixelHeight) / static_cast<float>(height)}};
}

// SDL numbers the middle button before the right one; here right is 1 and middle 2, and
// PlayerInput relies on that when it asks for button 1. An unknown button gives -1, which
// HandleSdlEvent skips.
int ButtonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

} // namespace

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    // The scale is applied before the flip because screenHeight_ is in pixels: with a scale of 2
    // and a screen 1200 high, window y 100 becomes 1200 - 200 = 1000. The result is only right
    // once a window event has set the screen size.
    const auto fromTopLeft = [this](Uint32 windowId, int x, int y) {
        // With no metrics for the window, its coordinates are taken as pixels, at a scale of 1.
        const glm::vec2 scale = MetricsOf(windowId).value_or(WindowMetrics{{}, glm::vec2(1.0f)}).scale;
        return glm::vec2(static_cast<float>(x) * scale.x,
                         static_cast<float>(screenHeight_) - static_cast<float>(y) * scale.y);
    };
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& finger = event.tfinger;
        if (finger.touchId == SDL_MOUSE_TOUCHID) {
            return; // SDL's copy of a mouse click
        }
        touchSupported_ = true;
        auto known = std::find_if(sdlFingers_.begin(), sdlFingers_.end(),
                                  [&](const auto& entry) { return entry.first == finger.fingerId; });
        if (known == sdlFingers_.end()) {
            // A move or lift of a finger not in the list is dropped. This happens to fingers still
            // down when a focus loss emptied the list: they count again only after a new press.
            if (event.type != SDL_FINGERDOWN) {
                return;
            }
            // Takes the lowest id not in use: with 0 and 2 held, the new finger gets 1. Ids are
            // therefore reused after a lift and stay below the number of fingers that have been
            // down together.
            int32_t id = 0;
            while (std::any_of(sdlFingers_.begin(), sdlFingers_.end(),
                               [&](const auto& e) { return e.second == id; })) {
                ++id;
            }
            known = sdlFingers_.insert(sdlFingers_.end(), {finger.fingerId, id});
        }
        // SDL gives finger positions as fractions of the window from its top left, so they need no
        // window metrics. On a screen of 1000 by 800, (0.25, 0.25) becomes (250, 600).
        const glm::vec2 position(finger.x * static_cast<float>(screenWidth_),
                                 (1.0f - finger.y) * static_cast<float>(screenHeight_));
        const TouchAction action = event.type == SDL_FINGERDOWN ? TouchAction::Down
                                   : event.type == SDL_FINGERUP ? TouchAction::Up
                                                                : TouchAction::Move;
        PushTouch(known->second, action, position);
        // The entry goes only after the touch has been pushed, since the id is read through the
        // same iterator. Erasing it frees the id for the next finger.
        if (action == TouchAction::Up) {
            sdlFingers_.erase(known);
        }
        return;
    }
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches. The finger events above already report
        // those, so counting them here would handle one touch twice.
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            SetMousePosition(fromTopLeft(event.motion.windowID, event.motion.x, event.motion.y));
        }
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && ButtonIndex(event.button.button) >= 0) {
            // The position is set before the button, so that the press or release is recorded
            // where it happened even if no motion event came first.
            SetMousePosition(fromTopLeft(event.button.windowID, event.button.x, event.button.y));
            SetMouseButton(ButtonIndex(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        }
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // While a key is held, SDL repeats its key-down event. Only the first press and the
        // release change the key's state.
        if (event.key.repeat == 0) {
            if (const std::optional<Key> key = KeyFromScancode(event.key.keysym.scancode)) {
                SetKey(*key, event.type == SDL_KEYDOWN);
            }
        }
        return;
    case SDL_WINDOWEVENT:
        // Every window event refreshes the screen size, so it is known from the window's first events on.
        if (const std::optional<WindowMetrics> metrics = MetricsOf(event.window.windowID)) {
            SetScreenSize(metrics->pixels.x, metrics->pixels.y);
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && event.window.data1 > 0 &&
                   event.window.data2 > 0) {
            // Without metrics, the size carried by the event stands in. It is in window
            // coordinates, which may be fewer than the pixels on a high-density display, until a
            // later window event finds the metrics.
            SetScreenSize(event.window.data1, event.window.data2);
        }
        // The releases of keys, buttons and fingers may go to another window once focus is lost,
        // so everything held is let go here. The finger list is emptied along with it, and ids
        // start again from 0.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ReleaseAll();
            sdlFingers_.clear();
        }
        return;
    default:
        return;
    }
}

} // namespace engine
