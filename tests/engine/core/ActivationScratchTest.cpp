// Showing and hiding objects reuses the runtime's own lists: a warm object switched on and off allocates
// nothing, and an enable or disable step that switches other objects inside the walk leaves the walk whole.
#include "engine/core/Runtime.h"
#if defined(RUNEWAKE_COUNTS_ALLOCATIONS)
#include "bench/AllocationCounter.h"
#endif

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Runtime;
using engine::SceneObject;

std::vector<std::string> g_calls;

// Records its steps and runs what it is given inside its enable or disable step.
struct Switcher : engine::Component {
    std::string label;
    std::function<void()> onEnable;
    std::function<void()> onDisable;
    explicit Switcher(std::string name) : label(std::move(name)) {}
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override {
        g_calls.push_back(label + ".OnEnable");
        if (onEnable) {
            onEnable();
        }
    }
    void OnDisable() override {
        g_calls.push_back(label + ".OnDisable");
        if (onDisable) {
            onDisable();
        }
    }
    void Update() override {}
};

// A root with three children, each with its own recorder, like a pooled effect with its parts.
SceneObject& MakeTree(Runtime& runtime, const std::string& name) {
    SceneObject& root = runtime.CreateObject(name);
    root.SetActive(false);
    root.AddComponent<Switcher>(name);
    for (const char* part : {"1", "2", "3"}) {
        SceneObject& child = runtime.CreateObject(name + part, &root.GetTransform());
        child.AddComponent<Switcher>(name + part);
    }
    return root;
}

Switcher& RecorderOf(SceneObject& root, size_t child) {
    return *root.GetTransform().GetChild(child)->GetObject().GetComponent<Switcher>();
}

// Two trees: the outer one's first part shows the inner tree in its enable step, its second part hides it
// in its disable step, so each walk over the outer tree runs a whole walk over the inner one inside it.
class ActivationScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        RecorderOf(outer, 0).onEnable = [this] {
            inner.SetActive(true);
        };
        RecorderOf(outer, 1).onDisable = [this] {
            inner.SetActive(false);
        };
    }
    Runtime runtime;
    SceneObject& outer = MakeTree(runtime, "o");
    SceneObject& inner = MakeTree(runtime, "i");
};

TEST_F(ActivationScratchTest, AnEnableStepThatShowsAnotherTreeLeavesTheOuterWalkWhole) {

    outer.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.Awake", "o1.Awake", "o2.Awake", "o3.Awake", "o.OnEnable",
                                                 "o1.OnEnable", "i.Awake", "i1.Awake", "i2.Awake", "i3.Awake",
                                                 "i.OnEnable", "i1.OnEnable", "i2.OnEnable", "i3.OnEnable",
                                                 "o2.OnEnable", "o3.OnEnable"}));
    g_calls.clear();
    outer.SetActive(false);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"o.OnDisable", "o1.OnDisable", "o2.OnDisable", "i.OnDisable",
                                        "i1.OnDisable", "i2.OnDisable", "i3.OnDisable", "o3.OnDisable"}));
}

TEST_F(ActivationScratchTest, AWarmTreeShownAndHiddenAllocatesNothing) {
#if !defined(RUNEWAKE_COUNTS_ALLOCATIONS)
    GTEST_SKIP() << "allocations are counted only without the sanitizers";
#else
    g_calls.reserve(1000);
    for (int warm = 0; warm < 2; ++warm) {
        outer.SetActive(true);
        runtime.StepFrame();
        outer.SetActive(false);
    }
    g_calls.clear();

    const uint64_t before = bench::AllocationCount();
    for (int round = 0; round < 20; ++round) {
        outer.SetActive(true);
        outer.SetActive(false);
    }
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    EXPECT_EQ(g_calls.size(), 20u * 16u) << "every round showed and hid both trees";
#endif
}

} // namespace
