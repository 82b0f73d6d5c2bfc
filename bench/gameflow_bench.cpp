// The cost of a whole save: the fifteen files of the progress record, each written atomically with its
// syncs, as a level-up writes them within one frame.
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/GameTypes.h"
#include "src/game/FolderManager.h"

#include <array>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Fifteen assets of about a save file's size; which type they are does not change what a write costs.
void BM_SaveFolder(benchmark::State& state) {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("runewake-bench-save-" + std::to_string(::getpid()));
    engine::RuntimeSettings settings;
    settings.dataDirectory = dataDir.string();
    {
        engine::Runtime runtime(settings);
        std::array<engine::AudioClip, 15> assets;
        for (size_t i = 0; i < assets.size(); ++i) {
            assets[i].SetName("Asset" + std::to_string(i));
        }
        for (auto _ : state) {
            for (size_t pair = 0; pair < 7; ++pair) {
                FolderManager::SavePlayerStat("SaveGame", {&assets[2 * pair + 1], &assets[2 * pair]});
            }
            FolderManager::SavePlayerData("SaveGame", "Hero", assets[14]);
        }
        state.SetItemsProcessed(state.iterations() * 15);
    }
    std::filesystem::remove_all(dataDir);
}
// Wall-clock time: the syncs wait on the storage, not on the processor.
BENCHMARK(BM_SaveFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
