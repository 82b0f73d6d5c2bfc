// Frame-loop costs: per-frame and late calls over many objects, parked waits, object churn.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/task/Delays.h"

#include <benchmark/benchmark.h>

namespace {

struct Ticker : engine::Component {
    int updates = 0;
    int lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};

struct Idle : engine::Component {};

void BM_FrameObjects(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject& object = runtime.CreateObject("Object");
        for (int c = 0; c < 3; ++c) {
            object.AddComponent<Ticker>();
        }
    }
    runtime.StepFrame();
    for (auto _ : state) {
        runtime.StepFrame();
    }
}
BENCHMARK(BM_FrameObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

// Far longer than any benchmark run steps, so none comes due while it is measured. Bound to an owner, as the
// game's waits are (one object for all, so the frame's own per-object work stays out of the figure).
engine::Task<> WaitLong(engine::SceneObject& owner) {
    (void)owner;
    co_await engine::DelaySeconds(1.0e9f);
}

void BM_ParkedDelays(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    engine::SceneObject& owner = runtime.CreateObject("Waiter");
    for (int i = 0; i < state.range(0); ++i) {
        WaitLong(owner).Forget();
    }
    runtime.StepFrame();
    for (auto _ : state) {
        runtime.StepFrame();
    }
    state.counters["waiting"] = static_cast<double>(runtime.GetScheduler().WaitingCount());
}
BENCHMARK(BM_ParkedDelays)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CreateDestroy(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            engine::SceneObject& object = runtime.CreateObject("Churn");
            object.AddComponent<Idle>();
            object.AddComponent<Ticker>();
            runtime.Destroy(object);
        }
        runtime.StepFrame();
    }
}
BENCHMARK(BM_CreateDestroy)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
