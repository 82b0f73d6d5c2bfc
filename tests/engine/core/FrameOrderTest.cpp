// One frame's phases in their documented order, seen from a component, a system and a task; and the
// systems' declared order inside each phase, whoever asks for them first.
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/sdk/Orvanta.h"
#include "engine/task/Delays.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/ViewSystem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records hook calls in global logs and compares them with the order expected of a frame.
// Components, systems and a task add phase names to g_order, while the systems templated on a
// place add the hook and their place to g_hooks. The tests set up a runtime, clear the log so that
// entries from setup or an earlier test do not count, step frames and read the log. The fixed
// step's length against a frame of 1/60 s decides whether the physics phases show up at all.
std::vector<std::string> g_order;

struct Probe : engine::Component {
    void Start() override { g_order.push_back("Start"); }
    void FixedUpdate() override { g_order.push_back("FixedUpdate"); }
    void Update() override { g_order.push_back("Update"); }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
    void OnDestroy() override { g_order.push_back("OnDestroy"); }
};

// OnSimulate runs once per fixed step, so the number of "Simulate" entries is the number of steps
// taken.
struct ProbeSystem : engine::EngineSystem {
    explicit ProbeSystem(engine::Runtime&) {}
    engine::SystemOrder Order() const override { return engine::SystemOrder::Game; }
    void OnInput() override { g_order.push_back("Input"); }
    void OnSimulate(float) override { g_order.push_back("Simulate"); }
    void OnAfterSimulate() override { g_order.push_back("Contacts"); }
    void OnAfterUpdate() override { g_order.push_back("AfterUpdate"); }
    void OnDraw() override { g_order.push_back("Draw"); }
};

// Waits for one frame before it logs, so its entry shows where in a frame waiting tasks are
// resumed. It then ends, and later frames have no "Task" entry.
engine::Task<> TaskProbe() {
    co_await engine::NextFrame();
    g_order.push_back("Task");
}

TEST(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    engine::RuntimeSettings settings;
    // A frame lasts 1/60 s, about 0.0167 s, so the first frame takes one 0.015 s step and carries
    // about 0.0017 s over. The carried time grows by that much each frame and stays below a second
    // step for the three frames stepped here.
    settings.fixedDeltaTime = 0.015f; // one fixed step in each of the first frames
    engine::Runtime runtime(settings);
    runtime.GetSystem<ProbeSystem>();
    engine::SceneObject& object = runtime.CreateObject("Probe");
    object.AddComponent<Probe>();
    TaskProbe().Forget();
    g_order.clear();

    // Destruction is asked for before the frame, yet the object still gets Start, Update and
    // LateUpdate; OnDestroy comes last, after Draw.
    runtime.Destroy(object);
    runtime.StepFrame();
    const std::vector<std::string> expected = {"Input", "Simulate",    "Contacts",   "Start", "Update",
                                               "Task",  "AfterUpdate", "LateUpdate", "Draw",  "OnDestroy"};
    EXPECT_EQ(g_order, expected) << "a component that has not started gets no physics step";

    // This object spends its first frame on Start. The log is cleared after that frame, so the
    // next one shows a started component, now with FixedUpdate ahead of Simulate.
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
    // Only the total is checked, since the steps do not fall evenly: the first frame holds about
    // 0.0167 s, less than one 0.02 s step, and takes none.
    const auto steps = std::count(g_order.begin(), g_order.end(), "Simulate");
    g_order.clear();
    EXPECT_EQ(steps, 50) << "one second of game time holds fifty 0.02 s steps";
}

using engine::SystemOrder;

// Every hook a system at a place saw, in the order the runtime called them.
std::vector<std::pair<std::string, SystemOrder>> g_hooks;

// Making the place a template argument gives every place its own type, and GetSystem, which goes
// by type, then makes a separate system for each.
template <SystemOrder kPlace>
struct PlacedSystem : engine::EngineSystem {
    explicit PlacedSystem(engine::Runtime&) {}
    SystemOrder Order() const override { return kPlace; }
    void OnInput() override { g_hooks.emplace_back("Input", kPlace); }
    void OnSimulate(float) override { g_hooks.emplace_back("Simulate", kPlace); }
    void OnAfterSimulate() override { g_hooks.emplace_back("Contacts", kPlace); }
    void OnAfterUpdate() override { g_hooks.emplace_back("AfterUpdate", kPlace); }
    void OnDraw() override { g_hooks.emplace_back("Draw", kPlace); }
    void OnSceneBuilt(engine::Scene&) override { g_hooks.emplace_back("SceneBuilt", kPlace); }
};

// Asks for a system at each place, in the order given.
template <SystemOrder... kPlaces>
void AskFor(engine::Runtime& runtime) {
    (runtime.GetSystem<PlacedSystem<kPlaces>>(), ...);
}

// One scene load and one frame with a fixed step: every hook once.
std::vector<std::pair<std::string, SystemOrder>> HooksOfOneFrame(engine::Runtime& runtime) {
    g_hooks.clear();
    // The scene's builder is empty; the entry is there so that index 0 can be loaded and
    // OnSceneBuilt gets called.
    runtime.SetBuildList({{"Level", [](engine::Runtime&, engine::Scene&) {
                           }}});
    runtime.LoadSceneNow(0);
    runtime.StepFrame();
    // Hands the log over and leaves the global one empty for the next runtime.
    return std::exchange(g_hooks, {});
}

// With 0.015 s steps the very first frame already holds one, so Simulate and Contacts are logged;
// the 0.02 s default would leave them out.
engine::RuntimeSettings OneFixedStepAFrame() {
    engine::RuntimeSettings settings;
    settings.fixedDeltaTime = 0.015f;
    return settings;
}

TEST(FrameOrderTest, SystemsRunInTheirDeclaredOrderWhoeverAsksFirst) {
    std::vector<std::pair<std::string, SystemOrder>> asFirstAsked;
    {
        // This runtime ends with the scope, before the second one is made, so the two runs do not
        // overlap.
        engine::Runtime runtime(OneFixedStepAFrame());
        // The order in which the shipped game first asks for its systems.
        AskFor<SystemOrder::Input, SystemOrder::Interface, SystemOrder::Screen, SystemOrder::InterfaceInput,
               SystemOrder::Assets, SystemOrder::PublisherSdk, SystemOrder::View, SystemOrder::Animation,
               SystemOrder::Navigation, SystemOrder::Game, SystemOrder::Physics, SystemOrder::Audio>(runtime);
        asFirstAsked = HooksOfOneFrame(runtime);
    }
    engine::Runtime runtime(OneFixedStepAFrame());
    // The same twelve places, with Game first and then the rest of the list above backwards.
    AskFor<SystemOrder::Game, SystemOrder::Audio, SystemOrder::Physics, SystemOrder::Navigation,
           SystemOrder::Animation, SystemOrder::View, SystemOrder::PublisherSdk, SystemOrder::Assets,
           SystemOrder::InterfaceInput, SystemOrder::Screen, SystemOrder::Interface, SystemOrder::Input>(
        runtime);
    const auto asReversed = HooksOfOneFrame(runtime);

    EXPECT_EQ(asReversed, asFirstAsked) << "the order in which systems are asked for changes nothing";
    // Inside each phase, the places in their declared order.
    for (size_t i = 1; i < asReversed.size(); ++i) {
        // Only neighbours from the same hook are compared, because the places start again from the
        // lowest when the next phase begins. The strict comparison also catches a system called
        // twice in a row.
        if (asReversed[i].first == asReversed[i - 1].first) {
            EXPECT_LT(asReversed[i - 1].second, asReversed[i].second) << "in " << asReversed[i].first;
        }
    }
    // The order check would also pass if a system were left out of a phase, so the calls are
    // counted as well: six hooks at twelve places make 72 entries.
    const auto count = [&](const std::string& hook) {
        return std::count_if(asReversed.begin(), asReversed.end(),
                             [&](const auto& h) { return h.first == hook; });
    };
    for (const char* hook : {"SceneBuilt", "Input", "Simulate", "Contacts", "AfterUpdate", "Draw"}) {
        EXPECT_EQ(count(hook), 12) << hook << ": every system once";
    }
}

// Adds a system of an earlier place from inside its own hook.
struct AddingSystem : engine::EngineSystem {
    explicit AddingSystem(engine::Runtime& runtime) : runtime_(runtime) {}
    SystemOrder Order() const override { return SystemOrder::Audio; }
    // Logs itself before adding the other system, so the log shows whether the new one is called
    // after it within the same pass.
    void OnDraw() override {
        g_hooks.emplace_back("Draw", SystemOrder::Audio);
        runtime_.GetSystem<PlacedSystem<SystemOrder::Input>>();
    }
    engine::Runtime& runtime_;
};

TEST(FrameOrderTest, ASystemAddedByAHookTakesPartInThatPassOnce) {
    engine::Runtime runtime;
    runtime.GetSystem<PlacedSystem<SystemOrder::Physics>>();
    runtime.GetSystem<AddingSystem>();
    runtime.GetSystem<PlacedSystem<SystemOrder::Game>>();
    g_hooks.clear();
    runtime.StepFrame();
    // Input's place lies before Physics and Audio, which have already run, yet it is called right
    // after the hook that added it. Putting it at the front moves Audio from index 1 to 2, so a
    // walk that simply went on to index 2 would call Audio twice.
    const std::vector<std::pair<std::string, SystemOrder>> draws = {{"Draw", SystemOrder::Physics},
                                                                    {"Draw", SystemOrder::Audio},
                                                                    {"Draw", SystemOrder::Input},
                                                                    {"Draw", SystemOrder::Game}};
    std::vector<std::pair<std::string, SystemOrder>> seen;
    // The systems log their other hooks too, so the draws are picked out first.
    std::copy_if(g_hooks.begin(), g_hooks.end(), std::back_inserter(seen),
                 [](const auto& h) { return h.first == "Draw"; });
    EXPECT_EQ(seen, draws) << "the new one once, and every other one once";
    g_hooks.clear();
    runtime.StepFrame();
    seen.clear();
    std::copy_if(g_hooks.begin(), g_hooks.end(), std::back_inserter(seen),
                 [](const auto& h) { return h.first == "Draw"; });
    EXPECT_EQ(seen.front(), (std::pair<std::string, SystemOrder>{"Draw", SystemOrder::Input}))
        << "from the next pass on, at its declared place";
}

// Overrides its hook privately, where the runtime cannot name it.
class PrivateHookSystem : public engine::EngineSystem {
public:
    explicit PrivateHookSystem(engine::Runtime&) {}
    SystemOrder Order() const override { return SystemOrder::Game; }

private:
    void OnAfterUpdate() override { g_order.push_back("PrivateAfterUpdate"); }
};

TEST(FrameOrderTest, ASystemIsCalledForTheHooksItsTypeOverrides) {
    using engine::HookBit;
    using engine::SystemHook;
    // Worked out from the type alone, at compile time. ProbeSystem has five bits and none for
    // OnSceneBuilt, which it does not override.
    static_assert(engine::SystemHooksOf<ProbeSystem>() ==
                  (HookBit(SystemHook::Input) | HookBit(SystemHook::Simulate) |
                   HookBit(SystemHook::AfterSimulate) | HookBit(SystemHook::AfterUpdate) |
                   HookBit(SystemHook::Draw)));
    static_assert(engine::SystemHooksOf<AddingSystem>() == HookBit(SystemHook::Draw));
    // Leaving this bit out would mean the private override is never called; setting it makes sure
    // that it is.
    static_assert(engine::SystemHooksOf<PrivateHookSystem>() == HookBit(SystemHook::AfterUpdate),
                  "a hook the runtime cannot name from outside is taken as overridden");

    engine::Runtime runtime;
    runtime.GetSystem<PrivateHookSystem>();
    runtime.AddSystem(std::make_unique<ProbeSystem>(runtime)); // its type unknown: called in every phase
    g_order.clear();
    runtime.StepFrame();
    // Both systems declare the Game place, and the one added first is called first. The frame's
    // 0.0167 s is short of the default 0.02 s step, so Simulate and Contacts are missing.
    EXPECT_EQ(g_order, (std::vector<std::string>{"Input", "PrivateAfterUpdate", "AfterUpdate", "Draw"}))
        << "no fixed step in the first frame";
}

// The engine's own systems and the places the architecture page lists for them.
TEST(FrameOrderTest, EachEngineSystemDeclaresItsPlace) {
    engine::Runtime runtime;
    // Each row pairs the place a system reports with the one expected. Ten of the twelve places
    // have a row; Game and InterfaceInput do not.
    const std::vector<std::pair<SystemOrder, SystemOrder>> places = {
        {runtime.GetSystem<engine::InputSystem>().Order(), SystemOrder::Input},
        {runtime.GetSystem<engine::UiSystem>().Order(), SystemOrder::Interface},
        {runtime.GetSystem<engine::Screen>().Order(), SystemOrder::Screen},
        {runtime.GetSystem<engine::AssetDatabase>().Order(), SystemOrder::Assets},
        {runtime.GetSystem<engine::Orvanta>().Order(), SystemOrder::PublisherSdk},
        {runtime.GetSystem<engine::ViewSystem>().Order(), SystemOrder::View},
        {runtime.GetSystem<engine::AnimatorSystem>().Order(), SystemOrder::Animation},
        {runtime.GetSystem<engine::NavSystem>().Order(), SystemOrder::Navigation},
        {runtime.GetSystem<engine::PhysicsSystem>().Order(), SystemOrder::Physics},
        {runtime.GetSystem<engine::AudioSystem>().Order(), SystemOrder::Audio},
    };
    // The index in the message leads back to the row: system 4, for example, is Orvanta at
    // PublisherSdk.
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].first, places[i].second) << "system " << i;
    }
}

} // namespace
