// The cost of a level-up in the shipped game: a monster's death reaching the requirement, the whole chain
// (stats, requirement, the level-up notification with the banner and the body's refresh, the fifteen-file
// save committed in one step, combat power, sound, new groups), and the rest of the frame it happens in.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "src/GameTypes.h"
#include "src/core/TypedGameEvents.h"
#include "src/player/PlayerData.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_LevelUp(benchmark::State& state) {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("runewake-bench-levelup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    engine::RuntimeSettings settings;
    settings.dataDirectory = dataDir.string();
    {
        engine::Runtime runtime(settings);
        engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
        runtime.LoadSceneNow(1);
        runtime.StepFrame();
        const engine::AssetDatabase& assets = engine::AssetDatabase::Current();
        auto& record = *assets.Find<Core::Player::Data::PlayerData>("PlayerData");
        auto& deaths = *assets.Find<Core::EVENTS::MonsterDeadEvent::MonsterDeadEvent>("MonsterDeadEvent");
        const int32_t firstLevel = record.level();
        for (auto _ : state) {
            deaths.Raise(MonsterDeadInfo(record.requiredXP, glm::vec3(0.0f)));
            runtime.StepFrame();
        }
        if (record.level() - firstLevel != static_cast<int32_t>(state.iterations())) {
            state.SkipWithError("a death did not level up");
        }
    }
    std::filesystem::remove_all(dataDir);
}
// Wall-clock time: the save's syncs wait on the storage, not on the processor.
BENCHMARK(BM_LevelUp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
