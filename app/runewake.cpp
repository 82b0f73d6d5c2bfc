// The game's executable: parses the options, builds the runtime and runs frames, headless or in a window.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/view/WindowedRun.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    double seconds = -1.0;
    uint64_t seed = 1;
    std::string dataDir;
    std::string screenshot;
};

int RunHeadless(engine::Runtime& runtime, const Options& options) {
    if (options.frames >= 0) {
        runtime.StepFrames(options.frames);
    } else {
        runtime.StepSeconds(options.seconds >= 0.0 ? options.seconds : 60.0);
    }
    engine::Log::Info("Stepped " + std::to_string(runtime.FrameCount()) + " frames, " +
                      std::to_string(runtime.GameTime()) + " s of game time");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Runewake: a small single-player action RPG"};
    Options options;
    CLI::Option* headless =
        app.add_flag("--headless", options.headless, "Run without a window, at a fixed 1/60 s frame");
    CLI::Option* frames = app.add_option("--frames", options.frames, "Stop after this many frames")
                              ->check(CLI::Range(0, 1 << 30));
    app.add_option("--seconds", options.seconds, "Stop after this much game time")
        ->check(CLI::Range(0.0, 1.0e7));
    app.add_option("--screenshot", options.screenshot, "Write the picture of the last frame to this PNG file")
        ->needs(frames)
        ->excludes(headless);
    app.add_option("--seed", options.seed, "Seed of the shared random generator");
    app.add_option("--data-dir", options.dataDir,
                   "Folder for saved games (default: the per-user data folder)");
    CLI11_PARSE(app, argc, argv);

    engine::Log::SetCapture(false);
    engine::RuntimeSettings settings;
    settings.seed = options.seed;
    settings.headless = options.headless;
    settings.dataDirectory = options.dataDir;
    engine::Runtime runtime(settings);
    runtime.SetBuildList({{"Startup", {}}});
    runtime.LoadSceneNow(0);
    engine::Log::Info("Seed " + std::to_string(options.seed) + ", data folder " +
                      runtime.PersistentDataPath());
    if (options.headless) {
        return RunHeadless(runtime, options);
    }
    engine::WindowedRunOptions windowed;
    windowed.frames = options.frames;
    windowed.seconds = options.seconds;
    windowed.screenshotPath = options.screenshot;
    return engine::RunWindowed(runtime, windowed);
}
