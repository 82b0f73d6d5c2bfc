// The windowed frame loop as the game runs it, through SDL's offscreen driver.
#include "engine/view/WindowedRun.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/view/Window.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

namespace engine {
namespace {

WindowedRunOptions Options(int frames) {
    WindowedRunOptions options;
    options.window = WindowSettings{"test", {160, 120}, false, false};
    options.frames = frames;
    return options;
}

TEST(WindowedRunTest, ScreenshotOfTheLastFrameIsWritten) {
    Runtime runtime;
    WindowedRunOptions options = Options(3);
    options.screenshotPath = ::testing::TempDir() + "runewake_run.png";
    std::remove(options.screenshotPath.c_str());
    EXPECT_EQ(RunWindowed(runtime, options), 0);
    EXPECT_EQ(runtime.FrameCount(), 3);
    // A screenshot run steps the headless frame, so frame N is the same moment every time.
    EXPECT_NEAR(runtime.GameTime(), 3 * runtime.Settings().headlessFrameSeconds, 1e-8);
    std::ifstream file(options.screenshotPath, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::remove(options.screenshotPath.c_str());
}

TEST(WindowedRunTest, ScreenshotThatCannotBeTakenIsAFailure) {
    Log::SetEcho(false);
    Log::SetCapture(true);
    Runtime runtime;
    WindowedRunOptions none = Options(0);
    none.screenshotPath = ::testing::TempDir() + "never.png";
    EXPECT_EQ(RunWindowed(runtime, none), 1);
    WindowedRunOptions unwritable = Options(1);
    unwritable.screenshotPath = ::testing::TempDir() + "no/such/folder/frame.png";
    EXPECT_EQ(RunWindowed(runtime, unwritable), 1);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "cannot write", false), 1);
    WindowedRunOptions tooShort = Options(100);
    tooShort.seconds = 0.1;
    tooShort.screenshotPath = ::testing::TempDir() + "never.png";
    EXPECT_EQ(RunWindowed(runtime, tooShort), 1);
}

TEST(WindowedRunTest, EscapeClosesTheWindow) {
    Runtime runtime;
    // A window of the test's own keeps SDL's events running, so that the key waits in the queue for the run.
    const Window held(WindowSettings{"held", {16, 16}, false, false});
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    escape.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&escape), 1) << SDL_GetError();
    EXPECT_EQ(RunWindowed(runtime, Options(50)), 0);
    EXPECT_EQ(runtime.FrameCount(), 0) << "closed at the first look at the events";
}

TEST(WindowedRunTest, FramesArePacedToTheTargetFrameRate) {
    Runtime runtime;
    runtime.SetTargetFrameRate(20);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunWindowed(runtime, Options(7)), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Six waits of a twentieth of a second at the least (an upper bound would only measure the machine).
    EXPECT_GE(seconds, 0.28);
}

} // namespace
} // namespace engine
