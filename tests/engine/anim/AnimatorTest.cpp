// Animators driven by real headless frames: parameters by name and key, triggers, transitions, state
// lengths, clip events and what disabling does.
#include "engine/anim/Animator.h"

#include "engine/EngineTypes.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/task/Delays.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::AnimatorState;
using engine::AnimatorTransition;

// Receives clip events: counts its calls and keeps what it was given.
struct EventReceiver : engine::Component {
    int casts = 0;
    std::vector<float> castTimes; // the state's normalized time when called
    std::vector<int32_t> amounts;
    void Cast() {
        ++casts;
        castTimes.push_back(GetComponent<Animator>()->GetCurrentStateInfo(0).normalizedTime);
    }
    void Strike(int32_t amount) { amounts.push_back(amount); }
    void Fail() { throw engine::InvalidOperationError("the receiver failed"); }
    static void Reflect(engine::TypeBuilder<EventReceiver>& type) {
        type.Operation("Cast", &EventReceiver::Cast)
            .Operation("Strike", &EventReceiver::Strike)
            .Operation("Fail", &EventReceiver::Fail);
    }
};

// Has a "Cast" operation too, so both receive the same event.
struct SecondReceiver : engine::Component {
    int casts = 0;
    void Cast() { ++casts; }
    static void Reflect(engine::TypeBuilder<SecondReceiver>& type) {
        type.Operation("Cast", &SecondReceiver::Cast);
    }
};

void RegisterTestTypes() {
    static const bool registered = [] {
        engine::RegisterEngineTypes();
        auto& registry = engine::TypeRegistry::Instance();
        registry.Register<EventReceiver, engine::Component>("TestEventReceiver", &EventReceiver::Reflect);
        registry.Register<SecondReceiver, engine::Component>("TestSecondReceiver", &SecondReceiver::Reflect);
        return true;
    }();
    (void)registered;
}

AnimatorTransition To(std::string destination, std::vector<engine::AnimatorCondition> conditions = {}) {
    AnimatorTransition transition;
    transition.destination = std::move(destination);
    transition.conditions = std::move(conditions);
    return transition;
}

AnimatorState State(std::string name, float length, bool loop = false) {
    AnimatorState state;
    state.name = std::move(name);
    state.length = length;
    state.loop = loop;
    return state;
}

// Idle (looping) -> Cast on "Attack", Cast -> Idle at its end; Death from any state on "Die";
// "Alive", "Speed", "Level" and the attack speed multiplier "AttackSpeed" besides.
std::unique_ptr<AnimatorController> MakeController() {
    auto controller = std::make_unique<AnimatorController>();
    controller->SetName("Hero");
    controller->parameters = {{"Attack", AnimatorParameterType::Trigger, 0.0f, 0, false},
                              {"Die", AnimatorParameterType::Trigger, 0.0f, 0, false},
                              {"Alive", AnimatorParameterType::Bool, 0.0f, 0, true},
                              {"Speed", AnimatorParameterType::Float, 0.5f, 0, false},
                              {"Level", AnimatorParameterType::Int, 0.0f, 3, false},
                              {"AttackSpeed", AnimatorParameterType::Float, 1.0f, 0, false}};
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.defaultState = "Idle";
    AnimatorState idle = State("Idle", 1.0f, true);
    idle.transitions = {To("Cast", {{"Attack", AnimatorConditionMode::If, 0.0f}}),
                        To("Run", {{"Speed", AnimatorConditionMode::Greater, 1.0f}})};
    AnimatorState cast = State("Cast", 1.2f);
    cast.speedParameter = "AttackSpeed";
    AnimatorTransition back = To("Idle");
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    cast.transitions = {back};
    AnimatorState run = State("Run", 0.8f, true);
    run.transitions = {To("Idle", {{"Speed", AnimatorConditionMode::Less, 1.0f}})};
    layer.states = {State("Death", 2.0f), idle, cast, run};
    layer.anyStateTransitions = {To("Death", {{"Die", AnimatorConditionMode::If, 0.0f}})};
    controller->layers = {layer};
    return controller;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
    }
    Animator& Spawn(AnimatorController& source, const std::string& name = "Hero") {
        engine::SceneObject& object = runtime.CreateObject(name);
        Animator& animator = object.AddComponent<Animator>();
        animator.controller = &source;
        return animator;
    }
    static bool InState(const Animator& animator, const char* state, int layer = 0) {
        return animator.GetCurrentStateInfo(layer).IsName(state);
    }
    int Errors(const std::string& text) const {
        return engine::Log::CountCaptured(engine::LogLevel::Error, text, false);
    }

    engine::Runtime runtime;
    std::unique_ptr<AnimatorController> controller = MakeController();
};

TEST_F(AnimatorTest, KeysAreStableAndNamesAndKeysReachTheSameParameter) {
    static_assert(Animator::StringToHash("") == static_cast<int32_t>(2166136261u));
    static_assert(Animator::StringToHash("a") == static_cast<int32_t>(0xe40c292cu));
    EXPECT_EQ(Animator::StringToHash("Speed"), Animator::StringToHash(std::string("Speed")));
    EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));

    Animator& animator = Spawn(*controller);
    const int32_t speed = Animator::StringToHash("Speed");
    EXPECT_FLOAT_EQ(animator.GetFloat(speed), 0.5f) << "the default";
    animator.SetFloat("Speed", 0.75f);
    EXPECT_FLOAT_EQ(animator.GetFloat(speed), 0.75f);
    animator.SetFloat(speed, 0.25f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.25f);
    animator.SetBool(Animator::StringToHash("Alive"), false);
    EXPECT_FALSE(animator.GetBool("Alive"));
    animator.SetInteger("Level", 7);
    EXPECT_EQ(animator.GetInteger(Animator::StringToHash("Level")), 7);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreReportedOnceAndChangeNothing) {
    Animator& animator = Spawn(*controller);
    for (int i = 0; i < 3; ++i) {
        animator.SetFloat("Sped", 2.0f);
        animator.SetFloat("Alive", 2.0f);
    }
    EXPECT_FLOAT_EQ(animator.GetFloat("Sped"), 0.0f);
    EXPECT_TRUE(animator.GetBool("Alive"));
    EXPECT_EQ(Errors("has no parameter 'Sped'"), 1);
    EXPECT_EQ(Errors("parameter 'Alive' is a bool, not a float"), 1);

    engine::SceneObject& bare = runtime.CreateObject("Bare");
    Animator& empty = bare.AddComponent<Animator>();
    empty.SetTrigger("FadeIn");
    EXPECT_EQ(Errors("no usable controller"), 1);
    EXPECT_EQ(empty.LayerCount(), 0);
    EXPECT_THROW(empty.GetCurrentStateInfo(0), engine::ArgumentError);
    runtime.StepFrame();
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheOneTransitionThatTakesIt) {
    // A -> B -> C, each step on the same trigger: one set moves one step.
    AnimatorController chain;
    chain.parameters = {{"Go", AnimatorParameterType::Trigger, 0.0f, 0, false}};
    engine::AnimatorLayer layer;
    const std::vector<engine::AnimatorCondition> onGo = {{"Go", AnimatorConditionMode::If, 0.0f}};
    AnimatorState a = State("A", 1.0f, true);
    a.transitions = {To("B", onGo)};
    AnimatorState b = State("B", 1.0f, true);
    b.transitions = {To("C", onGo)};
    layer.states = {a, b, State("C", 1.0f, true)};
    chain.layers = {layer};
    Animator& animator = Spawn(chain);

    runtime.StepFrame();
    animator.SetTrigger("Go");
    EXPECT_TRUE(InState(animator, "A")) << "nothing moves before the animator's update";
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "B"));
    runtime.StepFrames(3);
    EXPECT_TRUE(InState(animator, "B")) << "the trigger was used up";

    animator.SetTrigger("Go");
    animator.ResetTrigger("Go");
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "B")) << "a reset trigger takes nothing";
    animator.SetTrigger("Go");
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "C"));

    // A trigger no transition of the current state tests stays set until one does.
    animator.SetTrigger("Go");
    runtime.StepFrames(5);
    EXPECT_TRUE(InState(animator, "C"));
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButDoNotRestartTheirOwn) {
    Animator& animator = Spawn(*controller);
    runtime.StepFrame();
    animator.SetTrigger("Attack");
    runtime.StepFrame();
    ASSERT_TRUE(InState(animator, "Cast"));
    animator.SetTrigger("Die");
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "Death")) << "from the middle of the cast";
    runtime.StepFrames(30);
    const float before = animator.GetCurrentStateInfo(0).normalizedTime;
    animator.SetTrigger("Die");
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "Death"));
    EXPECT_GT(animator.GetCurrentStateInfo(0).normalizedTime, before) << "not restarted";
}

TEST_F(AnimatorTest, TheLengthOfTheStateEnteredOnATriggerIsReadAtTheNextUpdate) {
    Animator& animator = Spawn(*controller);
    animator.SetFloat("AttackSpeed", 2.0f);
    runtime.StepFrame();

    // As a cast does it: set the trigger in the per-frame phase, wait 10 ms, read the layer's length.
    float length = -1.0f;
    auto cast = [&]() -> engine::Task<> {
        co_await engine::NextFrame();
        animator.SetTrigger("Attack");
        co_await engine::DelaySeconds(0.01f);
        length = animator.GetCurrentStateInfo(0).length;
    };
    engine::Task<> task = cast();
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "Cast")) << "taken in the frame the trigger was set";
    EXPECT_FLOAT_EQ(length, -1.0f);
    runtime.StepFrame();
    EXPECT_FLOAT_EQ(length, 0.6f) << "1.2 s of clip at twice the speed";

    // The state leaves at its exit time: 0.6 s of game time at double speed.
    runtime.StepSeconds(0.55);
    EXPECT_TRUE(InState(animator, "Cast"));
    runtime.StepSeconds(0.1);
    EXPECT_TRUE(InState(animator, "Idle"));
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).length, 1.0f);
}

TEST_F(AnimatorTest, FloatConditionsMoveBetweenStatesBothWays) {
    Animator& animator = Spawn(*controller);
    animator.SetFloat("Speed", 2.0f);
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "Run"));
    animator.SetFloat("Speed", 1.0f);
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "Run")) << "1 is not below 1";
    animator.SetFloat("Speed", 0.5f);
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "Idle"));
}

TEST_F(AnimatorTest, SpeedMultipliersScaleTheClockAndOddOnesHoldItStill) {
    AnimatorState& idle = controller->layers[0].states[1];
    idle.speedParameter = "AttackSpeed";
    idle.events = {{0.5f, "Cast", 0.0f, 0, ""}};
    Animator& animator = Spawn(*controller);
    EventReceiver& receiver = animator.GetObject().AddComponent<EventReceiver>();
    animator.SetFloat("AttackSpeed", 0.5f);
    runtime.StepSeconds(1.0);
    EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).length, 2.0f);

    const float held = animator.GetCurrentStateInfo(0).normalizedTime;
    for (float odd : {-2.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}) {
        animator.SetFloat("AttackSpeed", odd);
        runtime.StepFrames(5);
        EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, held) << odd;
        EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).length, 1.0f) << "the clip's own length when still";
    }
    const int before = receiver.casts;
    animator.SetFloat("AttackSpeed", 1.0e30f);
    runtime.StepFrame();
    EXPECT_GT(animator.GetCurrentStateInfo(0).normalizedTime, 1.0e6f);
    EXPECT_LE(receiver.casts - before, 9) << "a few passes' events, not one per pass";
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPassAtTheirTimeOnEveryReceiver) {
    AnimatorState& idle = controller->layers[0].states[1];
    idle.events = {{0.31f, "Cast", 0.0f, 0, ""}, {0.5f, "Strike", 0.0f, 12, ""}};
    Animator& animator = Spawn(*controller);
    EventReceiver& receiver = animator.GetObject().AddComponent<EventReceiver>();
    SecondReceiver& second = animator.GetObject().AddComponent<SecondReceiver>();
    engine::SceneObject& elsewhere = runtime.CreateObject("Elsewhere");
    SecondReceiver& stranger = elsewhere.AddComponent<SecondReceiver>();

    runtime.StepFrames(18); // 0.30 s
    EXPECT_EQ(receiver.casts, 0);
    runtime.StepFrame(); // 0.3167 s
    EXPECT_EQ(receiver.casts, 1);
    ASSERT_EQ(receiver.castTimes.size(), 1u);
    EXPECT_FLOAT_EQ(receiver.castTimes[0], 0.31f) << "the receiver sees the state at the event's time";
    runtime.StepSeconds(2.5); // past 2.81 s
    EXPECT_EQ(receiver.casts, 3) << "once in each pass of the looping clip";
    EXPECT_EQ(second.casts, 3) << "every component with the operation receives it";
    EXPECT_EQ(stranger.casts, 0) << "only the animated object's components";
    EXPECT_EQ(receiver.amounts, (std::vector<int32_t>{12, 12, 12})) << "the event's integer argument";

    // A clip that does not loop calls its events once, however long it then stays.
    AnimatorController once;
    AnimatorState single = State("Once", 0.5f);
    single.events = {{0.5f, "Cast", 0.0f, 0, ""}};
    once.layers = {engine::AnimatorLayer{"Base", "", {single}, {}}};
    engine::SceneObject& other = runtime.CreateObject("Other");
    Animator& onceAnimator = other.AddComponent<Animator>();
    onceAnimator.controller = &once;
    SecondReceiver& onceReceiver = other.AddComponent<SecondReceiver>();
    runtime.StepSeconds(3.0);
    EXPECT_EQ(onceReceiver.casts, 1) << "an event at the clip's very end still fires";
}

TEST_F(AnimatorTest, AFailingOrMissingReceiverIsLoggedAndTheFrameGoesOn) {
    AnimatorState& idle = controller->layers[0].states[1];
    idle.events = {{0.1f, "Fail", 0.0f, 0, ""}, {0.2f, "Nobody", 0.0f, 0, ""}, {0.3f, "Cast", 0.0f, 0, ""}};
    Animator& animator = Spawn(*controller);
    EventReceiver& receiver = animator.GetObject().AddComponent<EventReceiver>();
    runtime.StepSeconds(0.35);
    EXPECT_EQ(Errors("InvalidOperationError: the receiver failed"), 1);
    EXPECT_EQ(Errors("Clip event 'Nobody' of state 'Idle' on 'Hero' has no receiver"), 1);
    EXPECT_EQ(receiver.casts, 1) << "the later event of the same update still fires";
}

TEST_F(AnimatorTest, DisablingReturnsToTheDefaultsSoARespawnStandsInTheDefaultState) {
    Animator& animator = Spawn(*controller);
    engine::SceneObject& monster = animator.GetObject();
    animator.SetFloat("Speed", 0.9f);
    animator.SetTrigger("Die");
    animator.SetBool("Alive", false);
    runtime.StepFrames(10);
    ASSERT_TRUE(InState(animator, "Death"));

    monster.SetActive(false);
    runtime.StepFrames(3);
    EXPECT_TRUE(InState(animator, "Idle"));
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.0f) << "no time passes while off";
    EXPECT_TRUE(animator.GetBool("Alive"));
    animator.SetFloat("Speed", 0.7f); // set while off: kept for the next enable
    monster.SetActive(true);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.7f);
    runtime.StepFrames(10);
    EXPECT_TRUE(InState(animator, "Idle")) << "no trigger survives the disable";
    EXPECT_EQ(runtime.GetSystem<engine::AnimatorSystem>().Count(), 1u);
}

TEST_F(AnimatorTest, AReceiverThatSwitchesTheObjectOffEndsTheUpdateCleanly) {
    struct Switcher : engine::Component {
        void Cast() { GetObject().SetActive(false); }
        static void Reflect(engine::TypeBuilder<Switcher>& type) { type.Operation("Cast", &Switcher::Cast); }
    };
    static const bool registered = [] {
        engine::TypeRegistry::Instance().Register<Switcher, engine::Component>("TestSwitcher",
                                                                               &Switcher::Reflect);
        return true;
    }();
    (void)registered;
    AnimatorState& idle = controller->layers[0].states[1];
    idle.events = {{0.1f, "Cast", 0.0f, 0, ""}, {0.1f, "Strike", 0.0f, 1, ""}};
    Animator& first = Spawn(*controller, "First");
    first.GetObject().AddComponent<Switcher>();
    EventReceiver& receiver = first.GetObject().AddComponent<EventReceiver>();
    Animator& second = Spawn(*controller, "Second");
    runtime.StepSeconds(0.2);
    EXPECT_FALSE(first.GetObject().ActiveSelf());
    EXPECT_TRUE(receiver.amounts.empty()) << "the rest of a rebound animator's update does not run";
    EXPECT_GT(second.GetCurrentStateInfo(0).normalizedTime, 0.1f) << "the other animators still advance";
    EXPECT_EQ(runtime.GetSystem<engine::AnimatorSystem>().Count(), 1u);
}

TEST_F(AnimatorTest, BrokenControllersAreRejectedNamingTheField) {
    struct Case {
        const char* expected;
        void (*spoil)(AnimatorController&);
    };
    const Case cases[] = {
        {"layers[0].states[1].transitions[1].destination: no state named 'Walk'",
         [](AnimatorController& c) {
             c.layers[0].states[1].transitions[1].destination = "Walk";
         }},
        {"layers[0].states[2].length: must be greater than 0",
         [](AnimatorController& c) {
             c.layers[0].states[2].length = 0.0f;
         }},
        {"layers[0].states[0].length: must be a finite number",
         [](AnimatorController& c) {
             c.layers[0].states[0].length = std::numeric_limits<float>::quiet_NaN();
         }},
        {"layers[0].states[1].transitions[0].conditions[0].mode: does not fit",
         [](AnimatorController& c) {
             c.layers[0].states[1].transitions[0].conditions[0].mode = AnimatorConditionMode::Greater;
         }},
        {"layers[0].anyStateTransitions[0].conditions[0].parameter: no parameter named 'Dead'",
         [](AnimatorController& c) {
             c.layers[0].anyStateTransitions[0].conditions[0].parameter = "Dead";
         }},
        {"parameters[1].name: 'Attack' is already used by 'Attack'",
         [](AnimatorController& c) {
             c.parameters[1].name = "Attack";
         }},
        {"parameters[0].type: unknown parameter type 9",
         [](AnimatorController& c) {
             c.parameters[0].type = static_cast<AnimatorParameterType>(9);
         }},
        {"layers[0].states[2].speedParameter: no float parameter named 'Level'",
         [](AnimatorController& c) {
             c.layers[0].states[2].speedParameter = "Level";
         }},
        {"layers[0].states[1].events[0].time: must lie within the clip",
         [](AnimatorController& c) {
             c.layers[0].states[1].events = {{1.5f, "Cast", 0.0f, 0, ""}};
         }},
        {"layers[0].defaultState: no state named 'Sleep'",
         [](AnimatorController& c) {
             c.layers[0].defaultState = "Sleep";
         }},
        {"layers[0].states[3].name: the layer already has a state named 'Idle'",
         [](AnimatorController& c) {
             c.layers[0].states[3].name = "Idle";
         }},
    };
    for (const Case& row : cases) {
        auto broken = MakeController();
        row.spoil(*broken);
        try {
            broken->Graph();
            ADD_FAILURE() << "accepted: " << row.expected;
        } catch (const engine::ArgumentError& error) {
            EXPECT_NE(
                std::string(error.what()).find(std::string("AnimatorController 'Hero': ") + row.expected),
                std::string::npos)
                << error.what();
        }
    }

    // An animator with a broken controller says so once and otherwise stands still.
    auto broken = MakeController();
    broken->layers[0].states[2].length = -1.0f;
    Spawn(*broken);
    runtime.StepFrames(5);
    EXPECT_EQ(Errors("layers[0].states[2].length"), 1);
}

} // namespace
