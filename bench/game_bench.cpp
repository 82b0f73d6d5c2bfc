// The whole game's frame: the gameplay scene headless, the player fighting among N goblins kept in each of
// their states, casting the four spells from their buttons as the demo does, with its projectiles, area
// effects, damage numbers and the heads-up display in play. Reports the heap allocations of a warm frame.
#include "bench/AllocationCounter.h"
#include "bench/GameFrameFight.h"
#include "engine/core/Log.h"
#include "src/game/RunRecord.h"

#include <benchmark/benchmark.h>
#include <exception>
#include <memory>

namespace {

// A minute of the fight before the measurement: long enough for the pools (damage numbers, hit effects,
// projectiles) and the lists that grow with the crowd to reach what this fight needs at once, so that what
// is measured is the steady frame rather than the first blows.
constexpr int kWarmUpFrames = 3600;
constexpr int kMeasuredFrames = 1200;

void BM_GameFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(false);
    std::unique_ptr<bench::GameFrameFight> fight;
    try {
        fight = std::make_unique<bench::GameFrameFight>(static_cast<int>(state.range(0)),
                                                        kWarmUpFrames + kMeasuredFrames + 100);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    engine::Runtime& runtime = fight->Runtime();
    runtime.StepFrames(kWarmUpFrames);

    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        runtime.StepFrame();
    }
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    fight->Monsters().ReportStates(state);
    const game::RunRecord& record = runtime.GetSystem<game::RunRecord>();
    state.counters["kills"] = static_cast<double>(record.Kills());
    state.counters["deaths"] = static_cast<double>(record.Deaths());
}
BENCHMARK(BM_GameFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames);

} // namespace
