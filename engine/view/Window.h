#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context. It runs with a display (X11,
// Wayland, Xvfb) and without one through SDL's offscreen driver when that is asked for by name
// (SDL_VIDEODRIVER=offscreen). Only the windowed run makes one; a headless run never does.
#include "engine/view/RgbaImage.h"

#include <functional>
#include <glm/vec2.hpp>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Runewake";
    glm::ivec2 size{1280, 720};
    bool visible = true;
    bool resizable = true;
};

// Throws Error naming the display when a window could not be shown on it: the display that DISPLAY or
// WAYLAND_DISPLAY names cannot be reached (SDL would otherwise fall back to drawing where nobody sees it),
// or none is named and no video driver is chosen. Cheap enough to ask before a long start-up.
void CheckDisplay();

class Window {
public:
    // Throws an error carrying SDL's reason when no window or context can be made, and CheckDisplay's
    // error when the display cannot be reached.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size of the picture in pixels (larger than the window's own size on high-density screens).
    glm::ivec2 DrawableSize() const;

    // Takes every waiting event, hands each to the listener, and notes a request to close: the window's
    // close button, the desktop's quit, or the Escape key.
    void PollEvents(const std::function<void(const SDL_Event&)>& listener);
    bool CloseRequested() const { return closeRequested_; }

    // 0 presents at once, 1 waits for the display's refresh. False when the driver cannot do it.
    bool SetSwapInterval(int interval);
    // Reads the picture drawn so far; call before Present.
    RgbaImage ReadPixels() const;
    void Present();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool closeRequested_ = false;
};

} // namespace engine
