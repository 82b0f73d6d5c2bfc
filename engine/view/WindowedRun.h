#pragma once
// The frame loop of a run with a window: events, one frame of the runtime, drawing, presenting, paced to
// the application's frame-rate target (or to the display's refresh when there is none).
#include "engine/view/Window.h"

#include <functional>
#include <string>

union SDL_Event;

namespace engine {

class Runtime;

struct WindowedRunOptions {
    WindowSettings window;
    // Stop after this many frames; below zero, run until the window is closed.
    int frames = -1;
    // With `frames`: the picture of the last frame is written here as a PNG. Such a run steps the
    // headless frame length, so the same frame shows the same moment of the game every time.
    std::string screenshotPath;
    // Every window event, after the window has looked at it (input reads touches and keys from here).
    std::function<void(const SDL_Event&)> onEvent;
};

// Returns the process exit code: 0, or 1 after logging why the window could not run or the screenshot
// could not be written.
int RunWindowed(Runtime& runtime, const WindowedRunOptions& options);

} // namespace engine
