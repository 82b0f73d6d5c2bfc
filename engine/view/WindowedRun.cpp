#include "engine/view/WindowedRun.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Screen.h"
#include "engine/view/Renderer.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Waits out the rest of the frame's share of a second. A loop that fell behind by more than a frame
// starts counting afresh instead of rushing to catch up.
class FramePacer {
public:
    void Wait(int targetFrameRate) {
        const Clock::time_point now = Clock::now();
        if (targetFrameRate <= 0) {
            next_ = now;
            return;
        }
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        next_ += period;
        if (next_ < now - period || next_ > now + period) {
            next_ = now;
            return;
        }
        std::this_thread::sleep_until(next_);
    }

private:
    Clock::time_point next_ = Clock::now();
};

} // namespace

int RunWindowed(Runtime& runtime, const WindowedRunOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    if (screenshot && options.frames < 1) {
        Log::Error("a screenshot needs the number of the frame to take it of (one or more frames)");
        return 1;
    }
    try {
        Window window(options.window);
        Renderer renderer;
        Screen& screen = runtime.GetSystem<Screen>();
        FramePacer pacer;
        int swapInterval = -1;
        Clock::time_point previous = Clock::now();
        // Ending before the frame of the picture is a failure; otherwise it is simply the end of the run.
        auto endEarly = [&](const std::string& why) {
            if (!screenshot) {
                return 0;
            }
            Log::Error(why + " before frame " + std::to_string(options.frames));
            return 1;
        };
        for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
            window.PollEvents(options.onEvent);
            if (window.CloseRequested()) {
                return endEarly("the window was closed");
            }
            if (options.seconds >= 0.0 && runtime.GameTime() >= options.seconds) {
                return endEarly("the game time given ran out");
            }
            screen.SetSize(window.DrawableSize());
            // With a target the loop paces itself; without one the display's refresh does.
            const int wanted = runtime.TargetFrameRate() > 0 ? 0 : 1;
            if (wanted != swapInterval) {
                window.SetSwapInterval(wanted);
                swapInterval = wanted;
            }
            const Clock::time_point now = Clock::now();
            if (screenshot || frame == 1) {
                runtime.StepFrame();
            } else {
                runtime.StepFrame(std::chrono::duration<double>(now - previous).count());
            }
            previous = now;
            // A screenshot run steps fixed frames, so only the picture's own frame needs drawing, and
            // nobody watches the frames before it: they run as fast as the game steps.
            if (screenshot && frame < options.frames) {
                continue;
            }
            renderer.DrawFrame(runtime);
            if (screenshot) {
                WritePng(options.screenshotPath, window.ReadPixels());
                Log::Info("Wrote the picture of frame " + std::to_string(frame) + " to " +
                          options.screenshotPath);
            }
            window.Present();
            pacer.Wait(runtime.TargetFrameRate());
        }
    } catch (const std::exception& error) {
        Log::Error(error.what());
        return 1;
    }
    return 0;
}

} // namespace engine
