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
    // Stop after this many frames, or once this much game time has passed; below zero, no such limit.
    // Without either the run lasts until the window is closed.
    int frames = -1;
    double seconds = -1.0;
    // With `frames`: the picture of the last frame is written here as a PNG. Such a run steps the
    // headless frame length, so the same frame shows the same moment of the game every time, and draws
    // only that frame, unpaced.
    std::string screenshotPath;
    // Every window event, after the window has looked at it (input reads touches and keys from here).
    std::function<void(const SDL_Event&)> onEvent;
};

// Returns the process exit code: 0, or 1 after logging why the window could not run or the screenshot
// was not written (no frame asked for, the window closed before it, the file could not be written).
int RunWindowed(Runtime& runtime, const WindowedRunOptions& options);

} // namespace engine
