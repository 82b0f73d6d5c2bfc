// The game's executable: parses the options, builds the runtime and runs frames, headless or in a window.
#include "engine/InterfaceInput.h"
#include "engine/core/Application.h"
#include "engine/core/AssetsFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/input/InputScript.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"
#include "engine/view/Window.h"
#include "engine/view/WindowedRun.h"
#include "src/GameTypes.h"
#include "src/game/RunRecord.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    double seconds = -1.0;
    std::string seed = "1";
    std::string dataDir;
    std::string assets;
    std::string screenshot;
    std::string inputScript;
    double memoryReportSeconds = 0.0; // 0: no reports
};

// A seed is a whole number from 0 to 18446744073709551615, written in decimal digits.
std::string SeedProblem(const std::string& text) {
    uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return "the seed must be a whole number from 0 to 18446744073709551615, not '" + text + "'";
    }
    return {};
}

// A length of game time: a finite number of seconds, not negative, at most 1e7.
std::string SecondsProblem(const std::string& text) {
    double seconds = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    const bool number = !text.empty() && error == std::errc() && end == text.data() + text.size();
    if (!number || !std::isfinite(seconds) || seconds < 0.0 || seconds > 1.0e7) {
        return "the game time must be a finite number of seconds from 0 to 10000000, not '" + text + "'";
    }
    return {};
}

// A headless run without a limit of its own stops after a minute of game time.
constexpr double kHeadlessSeconds = 60.0;

// "1.5": a length of game time as the user would write it.
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Says why there is no window and when the run stops, so that nobody waits for a window that never comes.
void AnnounceHeadless(const Options& options) {
    const std::string why = options.headless
                                ? "as asked (--headless)"
                                : "because there is no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    std::string length;
    if (options.frames >= 0) {
        length = std::to_string(options.frames) + " frames";
    } else if (options.seconds >= 0.0) {
        length = SecondsText(options.seconds) + " s of game time";
    } else {
        length =
            SecondsText(kHeadlessSeconds) + " s of game time (--seconds or --frames sets another length)";
    }
    engine::Log::Info("Running headless " + why + ", without a window, for " + length);
}

// The resident memory of this process in KiB, as the kernel counts it (0 where it does not say).
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

// With the memory, what a slow growth would come from: engine objects, unfinished tasks, waits.
void ReportMemory(engine::Runtime& runtime) {
    char line[192];
    std::snprintf(line, sizeof line,
                  "Resident memory %ld KiB at %.3f s of game time (%zu objects, %zu tasks, %zu waiting)",
                  ResidentKiB(), runtime.GameTime(), engine::ObjectTable::LiveCount(),
                  engine::detail::PromiseBase::LiveCount(), runtime.GetScheduler().WaitingCount());
    engine::Log::Info(line);
}

// Steps the game time in slices of `every` seconds, reporting the memory after each (and so at the end).
void StepReportingMemory(engine::Runtime& runtime, double seconds, double every) {
    const int slices = static_cast<int>(std::ceil(seconds / every));
    for (int slice = 1; slice <= slices; ++slice) {
        runtime.StepSeconds(std::min(every, seconds - every * (slice - 1)));
        ReportMemory(runtime);
    }
}

int RunHeadless(engine::Runtime& runtime, const Options& options) {
    AnnounceHeadless(options);
    const double seconds = options.seconds >= 0.0 ? options.seconds : kHeadlessSeconds;
    if (options.frames >= 0) {
        runtime.StepFrames(options.frames);
    } else if (options.memoryReportSeconds > 0.0) {
        StepReportingMemory(runtime, seconds, options.memoryReportSeconds);
    } else {
        runtime.StepSeconds(seconds);
    }
    engine::Log::Info("Stepped " + std::to_string(runtime.FrameCount()) + " frames, " +
                      std::to_string(runtime.GameTime()) + " s of game time");
    return 0;
}

// Without a display (and without a video driver chosen by hand, such as "offscreen") there is no window to
// open.
bool HasDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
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
        ->check(CLI::Validator(SecondsProblem, "SECONDS"));
    app.add_option("--screenshot", options.screenshot, "Write the picture of the last frame to this PNG file")
        ->needs(frames)
        ->excludes(headless);
    app.add_option("--seed", options.seed, "Seed of the shared random generator (0 to 2^64 - 1)")
        ->check(CLI::Validator(SeedProblem, "SEED"));
    app.add_option("--data-dir", options.dataDir,
                   "Folder for saved games (default: the per-user data folder)");
    app.add_option("--assets", options.assets,
                   "The project folder (default: RUNEWAKE_ASSETS, else assets/ beside the executable's tree, "
                   "else in the working folder)");
    app.add_option("--input", options.inputScript, "Play the timed input of this JSON file")
        ->check(CLI::ExistingFile);
    app.add_option("--memory-report", options.memoryReportSeconds,
                   "Headless: log the resident memory every this many seconds of game time, and at the end")
        ->check(CLI::Range(1.0, 1.0e7))
        ->excludes(frames);
    CLI11_PARSE(app, argc, argv);

    engine::Log::SetCapture(false);
    if (!options.screenshot.empty() && !HasDisplay()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1); // a picture needs no screen to be drawn on
    }
    engine::RuntimeSettings settings;
    std::from_chars(options.seed.data(), options.seed.data() + options.seed.size(), settings.seed);
    settings.headless = options.headless || !HasDisplay();
    if (!settings.headless) {
        // Before the long start-up: a display that cannot be reached is the first thing to hear about.
        try {
            engine::CheckDisplay();
        } catch (const engine::Error& error) {
            std::fprintf(stderr, "runewake: %s (or run with --headless)\n", error.what());
            return 1;
        }
    }
    settings.dataDirectory = engine::ResolveDataDirectory(options.dataDir);
    try {
        engine::CheckDataDirectory(settings.dataDirectory); // the save folder needs it, so refuse it now
    } catch (const engine::IoError& error) {
        std::fprintf(stderr, "runewake: %s\n", error.what());
        return 2;
    }
    engine::Runtime runtime(settings);
    // Touches that land on the interface press its buttons and never reach the joystick or look area.
    engine::ConnectInterfaceToInput(runtime);
    game::RegisterGameTypes();
    engine::InputSystem& input = runtime.GetSystem<engine::InputSystem>();
    std::optional<glm::ivec2> scriptScreen;
    try {
        engine::LoadProject(runtime, engine::FindAssetsFolder(options.assets));
        if (!options.inputScript.empty()) {
            const engine::InputScript script = engine::InputScript::Load(options.inputScript);
            input.SetScript(script);
            scriptScreen = script.screen;
        }
    } catch (const engine::Error&) {
        engine::Log::Error(engine::DescribeError(std::current_exception()));
        return 1;
    }
    runtime.LoadSceneNow(0);
    engine::Log::Info("Seed " + options.seed + ", data folder " + runtime.PersistentDataPath());
    if (settings.headless) {
        const int status = RunHeadless(runtime, options);
        engine::Log::Info(runtime.GetSystem<game::RunRecord>().Summary());
        return status;
    }
    engine::WindowedRunOptions windowed;
    // Scripted touches are positions on the screen the script was made for, so its window has that size.
    if (scriptScreen) {
        windowed.window.size = *scriptScreen;
    }
    windowed.frames = options.frames;
    windowed.seconds = options.seconds;
    windowed.screenshotPath = options.screenshot;
    windowed.onEvent = [&input](const SDL_Event& event) {
        input.HandleSdlEvent(event);
    };
    const int status = engine::RunWindowed(runtime, windowed);
    engine::Log::Info(runtime.GetSystem<game::RunRecord>().Summary());
    return status;
}
