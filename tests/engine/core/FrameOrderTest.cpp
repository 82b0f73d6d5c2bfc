// One frame's phases in their documented order, seen from a component, a system and a task.
#include "engine/core/Runtime.h"
#include "engine/task/Delays.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_order;

struct Probe : engine::Component {
    void Start() override { g_order.push_back("Start"); }
    void FixedUpdate() override { g_order.push_back("FixedUpdate"); }
    void Update() override { g_order.push_back("Update"); }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
    void OnDestroy() override { g_order.push_back("OnDestroy"); }
};

struct ProbeSystem : engine::EngineSystem {
    explicit ProbeSystem(engine::Runtime&) {}
    void OnInput() override { g_order.push_back("Input"); }
    void OnSimulate(float) override { g_order.push_back("Simulate"); }
    void OnAfterSimulate() override { g_order.push_back("Contacts"); }
    void OnAfterUpdate() override { g_order.push_back("AfterUpdate"); }
    void OnDraw() override { g_order.push_back("Draw"); }
};

engine::Task<> TaskProbe() {
    co_await engine::NextFrame();
    g_order.push_back("Task");
}

TEST(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    engine::RuntimeSettings settings;
    settings.fixedDeltaTime = 0.015f; // one fixed step in each of the first frames
    engine::Runtime runtime(settings);
    runtime.GetSystem<ProbeSystem>();
    engine::SceneObject& object = runtime.CreateObject("Probe");
    object.AddComponent<Probe>();
    TaskProbe().Forget();
    g_order.clear();

    runtime.Destroy(object);
    runtime.StepFrame();
    const std::vector<std::string> expected = {"Input", "Simulate",    "Contacts",   "Start", "Update",
                                               "Task",  "AfterUpdate", "LateUpdate", "Draw",  "OnDestroy"};
    EXPECT_EQ(g_order, expected) << "a component that has not started gets no physics step";

    engine::SceneObject& second = runtime.CreateObject("Second");
    second.AddComponent<Probe>();
    runtime.StepFrame();
    g_order.clear();
    runtime.StepFrame();
    EXPECT_EQ(g_order, (std::vector<std::string>{"Input", "FixedUpdate", "Simulate", "Contacts", "Update",
                                                 "AfterUpdate", "LateUpdate", "Draw"}));
}

TEST(FrameOrderTest, FixedStepsFollowAccumulatedGameTime) {
    engine::Runtime runtime; // 0.02 s steps under 1/60 s frames
    runtime.GetSystem<ProbeSystem>();
    g_order.clear();
    runtime.StepFrames(60);
    const auto steps = std::count(g_order.begin(), g_order.end(), "Simulate");
    g_order.clear();
    EXPECT_EQ(steps, 50) << "one second of game time holds fifty 0.02 s steps";
}

} // namespace
