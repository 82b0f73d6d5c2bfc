// The frame loop visits each component only in the steps its type overrides, in creation order, and follows
// every switch (enable, disable, activation, start, destruction) at once.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::FrameStep;
using engine::Runtime;
using engine::SceneObject;
using engine::StepBit;

// Runs frames on a Runtime whose components append their label when stepped, and compares each
// frame's list with the expected visits. Most tests step one frame first to use up the first-frame
// Start, then switch, add, destroy or reload and look at the next frames through Frame(). The
// components that interfere do so from inside their own Update, while the engine is walking the
// very list being changed.
std::vector<std::string> g_calls;

struct Updater : engine::Component {
    std::string label;
    explicit Updater(std::string name = "") : label(std::move(name)) {}
    void Update() override { g_calls.push_back(label); }
};

// Inherits its parent's per-frame step and adds a late one.
struct LateUpdater : Updater {
    using Updater::Updater;
    void LateUpdate() override { g_calls.push_back(label + ".Late"); }
};

// The override is private because a class hides its members by default, so code outside cannot
// name it.
class PrivateStepper : public engine::Component {
    void FixedUpdate() override {}
};

// Start is not one of the per-frame steps, so this type's step mask is 0 although it overrides a
// call.
struct NoSteps : engine::Component {
    void Start() override { g_calls.push_back("NoSteps.Start"); }
};

// Switches another component from inside its own per-frame step.
struct Switcher : engine::Component {
    // Not owned, and used without a check: it must be set before the first frame in which this
    // component is updated.
    engine::Component* target = nullptr;
    bool enable = false;
    void Update() override {
        g_calls.push_back("Switcher");
        target->SetEnabled(enable);
    }
};

TEST(FrameStepsOfTest, ATypeIsListedForTheStepsItOrAnyBaseBelowTheEngineOverrides) {
    // These checks run at compile time, so a wrong mask stops the build; the test body itself has
    // nothing left to do.
    static_assert(engine::FrameStepsOf<NoSteps>() == 0);
    static_assert(engine::FrameStepsOf<Updater>() == StepBit(FrameStep::Update));
    static_assert(engine::FrameStepsOf<LateUpdater>() ==
                  (StepBit(FrameStep::Update) | StepBit(FrameStep::LateUpdate)));
    static_assert(engine::FrameStepsOf<PrivateStepper>() == StepBit(FrameStep::FixedUpdate),
                  "a step the engine cannot name from outside is taken as overridden");
    SUCCEED();
}

class StepListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        engine::Log::SetEcho(false);
    }
    // Steps one frame and returns a copy of just that frame's calls, so consecutive results can be
    // compared independently.
    std::vector<std::string> Frame() {
        g_calls.clear();
        runtime.StepFrame();
        return g_calls;
    }
    Runtime runtime;
};

TEST_F(StepListsTest, SwitchingOffAndOnKeepsTheCreationOrder) {
    SceneObject& object = runtime.CreateObject("Object");
    object.AddComponent<Updater>("a");
    Updater& b = object.AddComponent<Updater>("b");
    SceneObject& child = runtime.CreateObject("Child", &object.GetTransform());
    child.AddComponent<LateUpdater>("c");
    object.AddComponent<NoSteps>();
    // Uses up NoSteps.Start, which would otherwise appear in the first comparison.
    runtime.StepFrame();

    b.SetEnabled(false);
    child.SetActive(false);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a"}));
    // Switched back on in the opposite order to creation, c before b. A list that simply appended
    // on enabling would then give a, c, b.
    child.SetActive(true);
    b.SetEnabled(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c", "c.Late"}));
    object.SetActive(false);
    EXPECT_TRUE(Frame().empty()) << "a parent switched off takes its children's steps with it";
    object.SetActive(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c", "c.Late"}));
}

TEST_F(StepListsTest, ASwitchInsideAStepCountsForTheRestOfThatStep) {
    SceneObject& object = runtime.CreateObject("Object");
    Switcher& early = object.AddComponent<Switcher>();
    Updater& later = object.AddComponent<Updater>("later");
    Switcher& last = object.AddComponent<Switcher>();
    early.target = &later;
    last.target = &later;
    // Switches the updater back on after its place in the step has passed. It therefore misses the
    // current frame but begins the next one enabled, which gives the early switcher something to
    // switch off again.
    last.enable = true;
    runtime.StepFrame();

    EXPECT_EQ(Frame(), (std::vector<std::string>{"Switcher", "Switcher"}))
        << "switched off by an earlier component, it misses this frame's step";
    early.enable = true;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Switcher", "later", "Switcher"}))
        << "switched on by an earlier component, it takes this frame's step";
}

TEST_F(StepListsTest, DestroyingMostComponentsLeavesTheRestSteppingAndSwitchable) {
    SceneObject& object = runtime.CreateObject("Object");
    std::vector<Updater*> updaters;
    for (int i = 0; i < 8; ++i) {
        updaters.push_back(&object.AddComponent<Updater>(std::to_string(i)));
    }
    runtime.StepFrame();
    // Five of the eight go, more than half. Only the pointers from index 5 upwards may be used
    // once the frame has ended.
    for (int i = 0; i < 5; ++i) {
        runtime.Destroy(*updaters[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(Frame().size(), 8u) << "destruction waits for the end of the frame";
    EXPECT_EQ(Frame(), (std::vector<std::string>{"5", "6", "7"}));

    // This component was the seventh to step and is now the second, so switching it must find its
    // new place and leave its neighbours alone.
    updaters[6]->SetEnabled(false);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"5", "7"}));
    object.AddComponent<Updater>("8");
    EXPECT_EQ(Frame(), (std::vector<std::string>{"5", "7", "8"}));
}

// Adds many components from inside its own per-frame step, enough to move the step's list.
struct Spawner : engine::Component {
    int count = 0;
    void Update() override {
        g_calls.push_back("Spawner");
        // Counts down to zero, so the components are added in one frame only and later frames just
        // record the spawner.
        for (; count > 0; --count) {
            GetObject().AddComponent<Updater>("spawned");
        }
    }
};

TEST_F(StepListsTest, AStepThatAddsComponentsLeavesTheRestOfThatStepWhole) {
    SceneObject& object = runtime.CreateObject("Object");
    object.AddComponent<Updater>("first");
    Spawner& spawner = object.AddComponent<Spawner>();
    object.AddComponent<Updater>("last");
    runtime.StepFrame();

    spawner.count = 64;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"first", "Spawner", "last"}))
        << "every later component once, the new ones not before they start";
    std::vector<std::string> expected = {"first", "Spawner", "last"};
    // The new ones were created after "last", so they follow it: 3 + 64 = 67 entries.
    expected.insert(expected.end(), 64, "spawned");
    EXPECT_EQ(Frame(), expected);
}

// Once armed, loads an empty scene at once from inside its own step, which destroys and frees every
// component of the scene before it (later in the list than this one) and compacts the list.
struct Loader : engine::Component {
    bool armed = false;
    void Update() override {
        g_calls.push_back("Loader");
        if (armed) {
            // Cleared before the load, so the next frame does not load the scene again.
            armed = false;
            GetObject().GetRuntime().LoadSceneNow(1);
        }
    }
};

TEST_F(StepListsTest, AStepThatFreesLaterComponentsNeverReachesThem) {
    SceneObject& kept = runtime.CreateObject("Kept");
    // Keeps the loader's own object through both loads; otherwise it would be destroyed in the
    // middle of its own Update.
    runtime.DontDestroyOnLoad(kept);
    Loader& loader = kept.AddComponent<Loader>();
    runtime.SetBuildList({{"Level",
                           [](Runtime& r, engine::Scene&) {
                               for (int i = 0; i < 6; ++i) {
                                   r.CreateObject("Old").AddComponent<Updater>("old");
                               }
                           }},
                          {"Empty", [](Runtime&, engine::Scene&) {
                           }}});
    runtime.LoadSceneNow(0);
    // The order is now Loader, six old ones, kept. When the loader frees the six, this one moves
    // from eighth place to second while the step is still running, and it must be neither skipped
    // nor visited twice.
    kept.AddComponent<Updater>("kept"); // after the old scene's, in the list
    runtime.StepFrame();

    loader.armed = true;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Loader", "kept"})) << "once, though it moved up the list";
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Loader", "kept"}));
}

TEST_F(StepListsTest, AComponentMadeWithoutItsTypeTakesEveryStepItHas) {
    SceneObject& object = runtime.CreateObject("Object");
    // Handed over as a plain Component pointer, so the call does not carry the concrete type from
    // which FrameStepsOf could work out the steps.
    object.AddComponent(std::unique_ptr<engine::Component>(new LateUpdater("plain")));
    object.AddComponent<NoSteps>();
    // No frame was stepped beforehand, so the first-frame Start is part of this list.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"NoSteps.Start", "plain", "plain.Late"}))
        << "a component that overrides no step still gets its first-frame step";
}

} // namespace
