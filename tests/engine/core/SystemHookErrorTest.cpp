// A system that throws from one of its hooks ends that hook only: the next system's same hook still runs,
// and the error is logged as one line.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs the same test once for each hook, with two systems in one Runtime: the first throws from
// the chosen hook, the second records every hook it receives. The choice and the record are
// globals, since the systems are made by the runtime and get nothing but a reference to it. The
// choice must be set before the scene is loaded, because loading already calls a hook.
enum class Hook { Input, Simulate, AfterSimulate, AfterUpdate, Draw, SceneBuilt };

std::vector<Hook> g_seen;
Hook g_failing = Hook::Input;

// Throws only for the chosen hook, so the other five pass quietly and exactly one error is
// expected.
void Enter(Hook hook) {
    if (hook == g_failing) {
        throw engine::InvalidOperationError("hook failed");
    }
}

struct FailingSystem : engine::EngineSystem {
    explicit FailingSystem(engine::Runtime&) {}
    engine::SystemOrder Order() const override { return engine::SystemOrder::Game; }
    void OnInput() override { Enter(Hook::Input); }
    void OnSimulate(float) override { Enter(Hook::Simulate); }
    void OnAfterSimulate() override { Enter(Hook::AfterSimulate); }
    void OnAfterUpdate() override { Enter(Hook::AfterUpdate); }
    void OnDraw() override { Enter(Hook::Draw); }
    void OnSceneBuilt(engine::Scene&) override { Enter(Hook::SceneBuilt); }
};

struct WatchingSystem : engine::EngineSystem {
    explicit WatchingSystem(engine::Runtime&) {}
    engine::SystemOrder Order() const override { return engine::SystemOrder::Game; }
    void OnInput() override { g_seen.push_back(Hook::Input); }
    void OnSimulate(float) override { g_seen.push_back(Hook::Simulate); }
    void OnAfterSimulate() override { g_seen.push_back(Hook::AfterSimulate); }
    void OnAfterUpdate() override { g_seen.push_back(Hook::AfterUpdate); }
    void OnDraw() override { g_seen.push_back(Hook::Draw); }
    void OnSceneBuilt(engine::Scene&) override { g_seen.push_back(Hook::SceneBuilt); }
};

class SystemHookErrorTest : public ::testing::TestWithParam<Hook> {};

TEST_P(SystemHookErrorTest, TheNextSystemsHookStillRuns) {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    // The cases share this list, so entries left by the previous one would break the count below.
    g_seen.clear();
    g_failing = GetParam();
    engine::RuntimeSettings settings;
    // The count of 1 needs exactly one simulation step in the frame: a step longer than the frame
    // could give none, a much shorter one several.
    settings.fixedDeltaTime = 0.015f; // a fixed step in every frame
    engine::Runtime runtime(settings);
    runtime.GetSystem<FailingSystem>(); // one place: the failing one runs first, as it was added first
    runtime.GetSystem<WatchingSystem>();
    runtime.SetBuildList({{"Level", [](engine::Runtime&, engine::Scene&) {
                           }}});

    // The load brings the SceneBuilt hook, the single frame the other five.
    runtime.LoadSceneNow(0);
    runtime.StepFrame();

    EXPECT_EQ(std::count(g_seen.begin(), g_seen.end(), GetParam()), 1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "InvalidOperationError: hook failed"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryHook, SystemHookErrorTest,
                         ::testing::Values(Hook::Input, Hook::Simulate, Hook::AfterSimulate,
                                           Hook::AfterUpdate, Hook::Draw, Hook::SceneBuilt));

} // namespace
