// The order in which the engine calls components, from creation to destruction, and what an error in one
// call does to the rest of the frame.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Runtime;
using engine::SceneObject;

// Drives a Runtime through loads and frames with components that append "label.Step" to one shared
// list, then checks that list, the handles and the finders. The fixture gives each test its own
// Runtime and empties the list first, so the entries a test reads come from its own calls. Tests
// that care about one event clear the list again just before it. Some comparisons take the whole
// list, which also proves that nothing else ran; others look up single entries with IndexOf.
std::vector<std::string> g_calls;

// Writes each call under its label, so one list shows the order across several objects. The label
// is the argument given to AddComponent.
struct Recorder : engine::Component {
    std::string label;
    explicit Recorder(std::string name = "") : label(std::move(name)) {}
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// Fails in every frame in which it is updated, so the number of logged errors equals the number of
// frames stepped.
struct Thrower : engine::Component {
    void Update() override { throw engine::ArgumentError("bad update"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The call list and the log capture are global and outlive a test, so both are emptied here.
    // Without the second, the exact error count in AnErrorEndsOnlyItsOwnStep could include lines
    // from an earlier test.
    void SetUp() override {
        g_calls.clear();
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
    }
    Runtime runtime;
};

// Gives the position of the first matching entry, or -1 if the call was never recorded. Repeated
// calls, such as an Update in each frame, are therefore judged by their earliest one.
int IndexOf(const std::string& call) {
    for (size_t i = 0; i < g_calls.size(); ++i) {
        if (g_calls[i] == call) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST_F(LifecycleTest, SceneLoadRunsEveryCreationStepBeforeAnyFirstFrameStep) {
    runtime.SetBuildList({{"Level", [](Runtime& rt, engine::Scene&) {
                               SceneObject& a = rt.CreateObject("A");
                               a.AddComponent<Recorder>("a");
                               SceneObject& b = rt.CreateObject("B", &a.GetTransform());
                               b.AddComponent<Recorder>("b");
                               SceneObject& hidden = rt.CreateObject("Hidden");
                               // Switched off before it gets its component, so the recorder never
                               // belongs to an active object and leaves nothing in the list.
                               hidden.SetActive(false);
                               hidden.AddComponent<Recorder>("hidden");
                           }}});
    runtime.LoadSceneNow(0);
    runtime.StepFrame();

    // The calls are grouped by step, not by object: b.Awake comes before a.OnEnable although b is
    // a child of a. Within a step the order is that of creation.
    const std::vector<std::string> expected = {"a.Awake",      "b.Awake",     "a.OnEnable", "b.OnEnable",
                                               "a.Start",      "b.Start",     "a.Update",   "b.Update",
                                               "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(IndexOf("hidden.Awake"), -1) << "an inactive object is created at its first activation";
}

TEST_F(LifecycleTest, SetActiveRunsEnableAndDisableInsideTheCall) {
    SceneObject& object = runtime.CreateObject("Object");
    object.SetActive(false);
    object.AddComponent<Recorder>("r");
    // An assertion that stops the test, because the next comparison expects exactly two entries
    // and any earlier one would spoil it.
    ASSERT_TRUE(g_calls.empty());

    object.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    object.SetActive(false);
    // Only the newest entry matters from here on; the list keeps growing, to Awake, OnEnable,
    // OnDisable, OnEnable by the end.
    EXPECT_EQ(g_calls.back(), "r.OnDisable");
    object.SetActive(true);
    EXPECT_EQ(g_calls.back(), "r.OnEnable") << "creation runs once; enable on every activation";
    EXPECT_EQ(IndexOf("r.Start"), -1) << "the first frame step waits for the frame";
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsActivation) {
    SceneObject& parent = runtime.CreateObject("Parent");
    SceneObject& child = runtime.CreateObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>("child");
    // Drops what adding the component recorded, so the comparison below holds only the effect of
    // switching the parent.
    g_calls.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnDisable"}));
    // The child's own switch is changed while the parent is already off. When the parent comes
    // back, the child must still be off, so its own flag has to be kept apart from the state it
    // takes from its parent.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy()) << "a child switched off itself stays off";
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    SceneObject& object = runtime.CreateObject("Doomed");
    Recorder& recorder = object.AddComponent<Recorder>("d");
    // The handles are taken while both objects live. After the destruction the plain references
    // dangle, so every later check goes through the handles.
    engine::Handle<Recorder> handle(&recorder);
    engine::Handle<SceneObject> objectHandle(&object);
    // Gets the first-frame Start out of the way; otherwise it would stand in the list compared
    // below.
    runtime.StepFrame();
    g_calls.clear();

    runtime.Destroy(object);
    EXPECT_TRUE(handle.IsAlive()) << "still there until the frame ends";
    runtime.StepFrame();
    // The doomed component still takes its full share of the frame, and only then is it disabled
    // and destroyed, in that order.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"}));
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_FALSE(objectHandle.IsAlive());
    EXPECT_THROW((void)handle->label, engine::MissingReferenceError);
    // A handle that never pointed at anything fails in the same way as one whose target is gone.
    EXPECT_THROW(engine::Handle<Recorder>()->label, engine::MissingReferenceError);
}

TEST_F(LifecycleTest, DestroyAfterADelayCountsGameTime) {
    SceneObject& object = runtime.CreateObject("Timed");
    engine::Handle<SceneObject> handle(&object);
    runtime.Destroy(object, 0.5f);
    // The half second must run out after frame 29 and no later than frame 31, which fits frames of
    // about 1/60 s: 29 of them make 0.483 s, 31 make 0.517 s. Leaving out frame 30 keeps rounding
    // in the summed time from deciding the result.
    runtime.StepFrames(29);
    EXPECT_TRUE(handle.IsAlive());
    runtime.StepFrames(2);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_THROW(runtime.Destroy(runtime.CreateObject("Bad"), -1.0f), engine::ArgumentError);
}

TEST_F(LifecycleTest, AnErrorEndsOnlyItsOwnStep) {
    // The faulty object is created first, so its Update comes before the other's. If the error
    // ended the whole step, fine.Update would be missing.
    runtime.CreateObject("Faulty").AddComponent<Thrower>();
    runtime.CreateObject("Fine").AddComponent<Recorder>("fine");
    runtime.StepFrame();

    EXPECT_NE(IndexOf("fine.Update"), -1);
    EXPECT_NE(IndexOf("fine.LateUpdate"), -1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "ArgumentError: bad update"), 1);
}

TEST_F(LifecycleTest, FindersSeeOnlyActiveObjectsInCreationOrder) {
    SceneObject& first = runtime.CreateObject("Twin");
    SceneObject& second = runtime.CreateObject("Twin");
    second.SetTag("Monster");
    Recorder& a = first.AddComponent<Recorder>("a");
    Recorder& b = second.AddComponent<Recorder>("b");

    EXPECT_EQ(runtime.FindObjectByName("Twin"), &first);
    EXPECT_EQ(runtime.FindWithTag("Monster"), &second);
    EXPECT_EQ(runtime.FindFirstComponent<Recorder>(), &a);
    // Switching off the first twin must move both searches on to the second, the one by name and
    // the one by component type.
    first.SetActive(false);
    EXPECT_EQ(runtime.FindObjectByName("Twin"), &second);
    EXPECT_EQ(runtime.FindFirstComponent<Recorder>(), &b);
    // Now neither recorder counts, for different reasons: one sits on an inactive object, the
    // other is disabled on an active one.
    b.SetEnabled(false);
    EXPECT_EQ(runtime.FindFirstComponent<Recorder>(), nullptr);
    EXPECT_NE(first.GetInstanceID(), second.GetInstanceID());
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneAndKeepsKeptObjects) {
    runtime.SetBuildList({{"First",
                           [](Runtime& rt, engine::Scene&) {
                               rt.CreateObject("Old").AddComponent<Recorder>("old");
                               SceneObject& kept = rt.CreateObject("Kept");
                               kept.AddComponent<Recorder>("kept");
                               rt.DontDestroyOnLoad(kept);
                           }},
                          {"Second", [](Runtime& rt, engine::Scene&) {
                               rt.CreateObject("New").AddComponent<Recorder>("new");
                           }}});
    runtime.LoadSceneNow(0);
    // Added after the first load, so it reports only the second one. It writes to the same list as
    // the recorders, which lets its place among their calls be compared.
    runtime.AddSceneLoadedHandler([](engine::Scene& scene, engine::LoadSceneMode mode) {
        g_calls.push_back("loaded " + scene.Name() +
                          (mode == engine::LoadSceneMode::Single ? " single" : ""));
    });
    runtime.StepFrame();
    g_calls.clear();

    runtime.LoadScene(1);
    EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 0) << "the load waits for the end of the frame";
    runtime.StepFrame();

    // The positions form one chain: old scene disabled, old scene destroyed, new scene created,
    // new scene enabled, handlers told.
    const int disabled = IndexOf("old.OnDisable");
    const int destroyed = IndexOf("old.OnDestroy");
    const int created = IndexOf("new.Awake");
    const int enabled = IndexOf("new.OnEnable");
    const int loaded = IndexOf("loaded Second single");
    ASSERT_NE(loaded, -1);
    EXPECT_LT(disabled, destroyed);
    EXPECT_LT(destroyed, created);
    EXPECT_LT(created, enabled);
    EXPECT_LT(enabled, loaded);
    EXPECT_EQ(IndexOf("kept.OnDisable"), -1);
    EXPECT_NE(runtime.FindObjectByName("Kept"), nullptr);
    EXPECT_EQ(runtime.FindObjectByName("Old"), nullptr);
    EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 1);
    // The build list has two entries, so index 7 is refused in the call itself and not at the end
    // of the frame.
    EXPECT_THROW(runtime.LoadScene(7), engine::ArgumentError);
}

TEST_F(LifecycleTest, ComponentsEnabledDuringAFrameStartOnTheNextOne) {
    SceneObject& object = runtime.CreateObject("Late");
    runtime.StepFrame();
    struct Spawner : engine::Component {
        void Update() override {
            // Without this flag another recorder would be added in every frame.
            if (!spawned) {
                spawned = true;
                GetObject().AddComponent<Recorder>("spawned");
            }
        }
        bool spawned = false;
    };
    object.AddComponent<Spawner>();
    runtime.StepFrame(); // Spawner starts and adds Recorder during Update
    EXPECT_EQ(IndexOf("spawned.Update"), -1);
    EXPECT_NE(IndexOf("spawned.OnEnable"), -1);
    runtime.StepFrame();
    EXPECT_LT(IndexOf("spawned.Start"), IndexOf("spawned.Update"));
}

} // namespace
