// The whole game's frame: the gameplay scene headless, the player fighting among N goblins kept in each of
// their states, casting the four spells from their buttons as the demo does, with its projectiles, area
// effects, damage numbers and the heads-up display in play. Reports the heap allocations of a warm frame.
#include "bench/AllocationCounter.h"
#include "bench/BenchFixture.h"
#include "engine/InterfaceInput.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "src/GameTypes.h"
#include "src/game/RunRecord.h"
#include "src/monsters/Monster.h"
#include "src/player/PlayerDefinition.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

// A minute of the fight before the measurement: long enough for the pools (damage numbers, hit effects,
// projectiles) and the lists that grow with the crowd to reach what this fight needs at once, so that what
// is measured is the steady frame rather than the first blows.
constexpr int kWarmUpFrames = 3600;
constexpr int kMeasuredFrames = 1200;

// A tap on each of the four spell buttons in turn, one every 40 frames, for longer than the benchmark plays;
// the buttons are where the shipped demo's named points say they are on its screen.
engine::InputScript FightingInput() {
    const std::string demoPath = std::string(RUNEWAKE_ASSETS_DIR) + "/demo/Demo.input.json";
    std::ifstream demoFile(demoPath);
    const nlohmann::json demo = nlohmann::json::parse(demoFile);
    nlohmann::json script = {{"screen", demo.at("screen")}, {"points", demo.at("points")}};
    nlohmann::json& events = script["events"] = nlohmann::json::array();
    const char* const buttons[] = {"Shot", "Mind", "Hope", "Tears"};
    for (int press = 0; 20 + press * 40 < kWarmUpFrames + kMeasuredFrames + 100; ++press) {
        const int frame = 20 + press * 40;
        const char* const button = buttons[press % 4];
        events.push_back({{"frame", frame}, {"touch", 0}, {"action", "down"}, {"position", button}});
        events.push_back({{"frame", frame + 3}, {"touch", 0}, {"action", "up"}, {"position", button}});
    }
    return engine::InputScript::Parse(script.dump(), demoPath + " (its spell buttons)");
}

// A data folder of the benchmark's own, so that the player's saves stay out of the real one.
std::string ScratchDataFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("runewake-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

void BM_GameFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(false);
    engine::RuntimeSettings settings;
    settings.dataDirectory = ScratchDataFolder();
    engine::Runtime runtime(settings);
    engine::ConnectInterfaceToInput(runtime);
    game::RegisterGameTypes();
    engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
    runtime.GetSystem<engine::InputSystem>().SetScript(FightingInput());
    runtime.LoadSceneNow(0); // the start-up scene, which fades over to the gameplay scene
    engine::SceneObject* found = nullptr;
    for (int frame = 0; frame < 600 && found == nullptr; ++frame) {
        runtime.StepFrame();
        found = runtime.FindWithTag("Player");
    }
    if (found == nullptr) {
        state.SkipWithError("the start-up scene never loaded the gameplay scene");
        return;
    }
    engine::SceneObject& player = *found;
    const bench::MonsterRings monsters(runtime, static_cast<int>(state.range(0)),
                                       player.GetTransform().GetPosition(), 5.0f, 40.0f);
    // The fight goes on through the measurement: nobody dies, so no kill, level-up or save frame (measured
    // by the level-up benchmark) falls into it.
    for (Core::AI::BASE::Monster* monster : monsters.Monsters()) {
        monster->health = monster->currenthealth = 1.0e9f;
    }
    player.GetComponent<Core::Player::PlayerDefinition>()->currentHealth = 1'000'000'000;
    runtime.StepFrames(kWarmUpFrames);

    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        runtime.StepFrame();
    }
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    monsters.ReportStates(state);
    const game::RunRecord& record = runtime.GetSystem<game::RunRecord>();
    state.counters["kills"] = static_cast<double>(record.Kills());
    state.counters["deaths"] = static_cast<double>(record.Deaths());
    std::filesystem::remove_all(settings.dataDirectory);
}
BENCHMARK(BM_GameFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames);

} // namespace
