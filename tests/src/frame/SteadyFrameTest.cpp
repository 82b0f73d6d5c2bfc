// A warm frame of the whole game allocates nothing: the fight of the game-frame benchmark (the gameplay
// scene, the player casting the four spells among goblins held in each of their states, with projectiles,
// area effects, hit sparks, damage numbers, camera shakes and the display), played past its warm-up, with
// every heap allocation of the program counted.
#include "bench/AllocationCounter.h"
#include "bench/GameFrameFight.h"
#include "engine/core/Log.h"
#include "engine/task/FreshBlocks.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kGoblins = 50;
constexpr int kWarmUpFrames = 3600;
constexpr int kCheckedFrames = 600;

TEST(SteadyGameFrame, AWarmFrameOfTheFightAllocatesNothing) {
#ifdef RUNEWAKE_FRESH_BLOCKS
    GTEST_SKIP() << "sanitizer builds take every coroutine frame and cancellation state from the heap";
#endif
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(false);
    bench::GameFrameFight fight(kGoblins, kWarmUpFrames + kCheckedFrames + 100);
    engine::Runtime& runtime = fight.Runtime();
    runtime.StepFrames(kWarmUpFrames);

    uint64_t allocations = 0;
    std::string allocatingFrames;
    for (int frame = 0; frame < kCheckedFrames; ++frame) {
        const uint64_t before = bench::AllocationCount();
        runtime.StepFrame();
        const uint64_t made = bench::AllocationCount() - before;
        if (made > 0 && allocatingFrames.size() < 200) {
            allocatingFrames +=
                " " + std::to_string(runtime.FrameCount()) + " (" + std::to_string(made) + ")";
        }
        allocations += made;
    }
    engine::Log::SetCapture(true);
    EXPECT_EQ(allocations, 0u) << "frames that allocated (allocations):" << allocatingFrames;
}

} // namespace
