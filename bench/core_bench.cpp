// Frame-loop costs: per-frame and late calls over many objects, the loop beside a plain loop of virtual
// calls, parked and resuming waits, object churn.
#include "bench/PlainStep.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/task/Delays.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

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

// The work of one typical per-frame step: integrate a value by the frame's time.
struct Mover : engine::Component {
    float position = 0.0f;
    float speed = 1.0f;
    void Update() override { position += speed * engine::Time::DeltaTime(); }
};

// A whole engine frame over N objects, each with one component that has a per-frame step, as most of the
// game's components are. Items are components, so items per second compare with the plain loop's.
void BM_FrameEngine(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    for (int i = 0; i < state.range(0); ++i) {
        runtime.CreateObject("Object").AddComponent<Mover>();
    }
    runtime.StepFrame();
    for (auto _ : state) {
        runtime.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameEngine)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The best plain code doing the same work: one heap object per component, a loop of virtual calls.
void BM_FramePlainVirtual(benchmark::State& state) {
    std::vector<std::unique_ptr<bench::PlainStep>> steps;
    for (int i = 0; i < state.range(0); ++i) {
        steps.push_back(bench::MakePlainMover());
    }
    const float deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        for (const auto& step : steps) {
            step->Update(deltaTime);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FramePlainVirtual)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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

// Waits a little less than a headless frame, over and over: it wakes and resumes in every frame.
engine::Task<> WaitEveryFrame(engine::SceneObject& owner) {
    (void)owner;
    for (;;) {
        co_await engine::DelayMilliseconds(10);
    }
}

// One frame in which N tasks, each bound to its own object, wake from a game-time delay and wait again.
void BM_ResumeDelays(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    for (int i = 0; i < state.range(0); ++i) {
        WaitEveryFrame(runtime.CreateObject("Waiter")).Forget();
    }
    runtime.StepFrame();
    for (auto _ : state) {
        runtime.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeDelays)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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
