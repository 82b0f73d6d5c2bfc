// Animators driven by real headless frames: parameters by name and key, triggers, transitions, state
// lengths, clip events, the curves of clips and what disabling does.
#include "engine/anim/Animator.h"

#include "engine/EngineTypes.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/reflection/TypeRegistry.h"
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
    // A count beside the lists, so a test can tell how often the event came without looking at
    // what each call saw.
    int casts = 0;
    std::vector<float> castTimes; // the state's normalized time when called
    std::vector<int32_t> amounts;
    // Reads the sibling Animator while the event is being delivered, so the recorded time is the
    // one shown to receivers during the call, not the one the frame ends on. An Animator must sit
    // on the same object, as the pointer is used without a check.
    void Cast() {
        ++casts;
        castTimes.push_back(GetComponent<Animator>()->GetCurrentStateInfo(0).normalizedTime);
    }
    void Strike(int32_t amount) { amounts.push_back(amount); }
    // The type and text of this exception are what the failing-receiver test looks for in the log,
    // so changing either breaks that test.
    void Fail() { throw engine::InvalidOperationError("the receiver failed"); }
    // Clip events find their receiver through these strings, not through the C++ names. An
    // operation left out here counts as missing, just as "Nobody" does in the failing-receiver
    // test.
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

// A component with the kinds of number a curve can drive: a plain float and a coordinate of a vector.
struct Tinted : engine::Component {
    // The rise clip drives this with a single key, so it takes 3 from the start and keeps it.
    float glow = 0.0f;
    // Curves reach one coordinate as "tint.w". The x value of 0.2 is checked afterwards to show
    // that its neighbours are left alone.
    glm::vec4 tint{0.2f, 0.4f, 0.6f, 1.0f};
    // An integer field, registered so that a curve naming it can be rejected: curves drive floats
    // or one coordinate of a vector, not whole numbers.
    int32_t count = 0;
    static void Reflect(engine::TypeBuilder<Tinted>& type) {
        type.Field("glow", &Tinted::glow).Field("tint", &Tinted::tint).Field("count", &Tinted::count);
    }
};

// SetUp calls this before each test, but the static local runs the lambda once per process, so the
// types are not registered twice. The engine's own types go in first because the test types name
// engine::Component as their base.
void RegisterTestTypes() {
    static const bool registered = [] {
        engine::RegisterEngineTypes();
        auto& registry = engine::TypeRegistry::Instance();
        registry.Register<EventReceiver, engine::Component>("TestEventReceiver", &EventReceiver::Reflect);
        registry.Register<SecondReceiver, engine::Component>("TestSecondReceiver", &SecondReceiver::Reflect);
        // Curves name their component by this registered string, so "TestTinted" here and in the
        // rise clip must stay the same.
        registry.Register<Tinted, engine::Component>("TestTinted", &Tinted::Reflect);
        return true;
    }();
    (void)registered;
}

// Without conditions the caller has to say when the transition is taken, as MakeController does
// for the way back from Cast by giving it an exit time.
AnimatorTransition To(std::string destination, std::vector<engine::AnimatorCondition> conditions = {}) {
    AnimatorTransition transition;
    transition.destination = std::move(destination);
    transition.conditions = std::move(conditions);
    return transition;
}

// Gives a state with no transitions, events, curves or speed parameter. Callers add what they need
// before the layer copies the state in.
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
    // After name and type come the defaults for float, int and bool in that order: Speed starts at
    // 0.5, Level at 3 and Alive at true. The order of entries matters too, as the rejection cases
    // spoil parameters by index.
    controller->parameters = {{"Attack", AnimatorParameterType::Trigger, 0.0f, 0, false},
                              {"Die", AnimatorParameterType::Trigger, 0.0f, 0, false},
                              {"Alive", AnimatorParameterType::Bool, 0.0f, 0, true},
                              {"Speed", AnimatorParameterType::Float, 0.5f, 0, false},
                              {"Level", AnimatorParameterType::Int, 0.0f, 3, false},
                              {"AttackSpeed", AnimatorParameterType::Float, 1.0f, 0, false}};
    engine::AnimatorLayer layer;
    layer.name = "Base";
    // Named outright because Death stands first in the list of states. A layer that names no
    // default, like the A, B, C chain below, starts in its first state.
    layer.defaultState = "Idle";
    AnimatorState idle = State("Idle", 1.0f, true);
    // The order is relied on by index: the rejection cases spoil transitions[0] as the way to Cast
    // and transitions[1] as the way to Run.
    idle.transitions = {To("Cast", {{"Attack", AnimatorConditionMode::If, 0.0f}}),
                        To("Run", {{"Speed", AnimatorConditionMode::Greater, 1.0f}})};
    AnimatorState cast = State("Cast", 1.2f);
    // Multiplies the state's clock and divides its reported length: at AttackSpeed 2, the 1.2 s
    // clip reports 0.6 s and ends after 0.6 s of game time.
    cast.speedParameter = "AttackSpeed";
    AnimatorTransition back = To("Idle");
    // Exit times are in normalized time, so 1.0 is the end of the clip whatever the speed. With no
    // condition on it, this is what keeps Cast from being left early.
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    cast.transitions = {back};
    AnimatorState run = State("Run", 0.8f, true);
    run.transitions = {To("Idle", {{"Speed", AnimatorConditionMode::Less, 1.0f}})};
    // Tests reach states by position: 0 is Death, 1 Idle, 2 Cast and 3 Run. Inserting or
    // reordering states would make them edit the wrong one.
    layer.states = {State("Death", 2.0f), idle, cast, run};
    layer.anyStateTransitions = {To("Death", {{"Die", AnimatorConditionMode::If, 0.0f}})};
    controller->layers = {layer};
    return controller;
}

engine::AnimationCurve Curve(std::string path, std::string component, std::string property,
                             std::vector<engine::CurveKey> keys) {
    // Fills the curve in member order: path below the animated object, component type, property,
    // keys. An empty component means the object's own transform rather than one of its components.
    return {std::move(path), std::move(component), std::move(property), std::move(keys)};
}

// One clip of a second that lifts the child "Label" from 0 to 2, fades its tint's alpha out over the second
// half and lights its glow at once.
std::unique_ptr<AnimatorController> MakeRiseController() {
    auto controller = std::make_unique<AnimatorController>();
    controller->SetName("Rise");
    engine::AnimatorLayer layer;
    layer.name = "Base";
    AnimatorState rise = State("Rise", 1.0f);
    // The later key is listed first on purpose, so the height is right only if keys are put in
    // time order before use. Halfway through, the line from 0 to 2 gives 1.
    rise.curves = {Curve("Label", "", "localPosition.y", {{1.0f, 2.0f}, {0.0f, 0.0f}}),
                   Curve("Label", "TestTinted", "tint.w", {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}),
                   Curve("Label", "TestTinted", "glow", {{0.0f, 3.0f}})};
    layer.states = {rise};
    controller->layers = {layer};
    return controller;
}

class AnimatorTest : public ::testing::Test {
protected:
    // The log capture is shared by the whole process, so it is cleared here. Otherwise an error
    // from an earlier test would be counted by Errors() in this one.
    void SetUp() override {
        RegisterTestTypes();
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
    }
    // Sets the controller after the component is added. Binding waits for the first use or update,
    // so a test can still set parameters or edit the object before the first frame. The source
    // must live as long as the animator uses it, and the object's name is what log messages quote.
    Animator& Spawn(AnimatorController& source, const std::string& name = "Hero") {
        engine::SceneObject& object = runtime.CreateObject(name);
        Animator& animator = object.AddComponent<Animator>();
        animator.controller = &source;
        return animator;
    }
    // The layer must exist: asking an animator with no layers throws ArgumentError instead of
    // answering false.
    static bool InState(const Animator& animator, const char* state, int layer = 0) {
        return animator.GetCurrentStateInfo(layer).IsName(state);
    }
    // Counts captured errors containing the text. Passing an empty text therefore counts all of
    // them, which the rebinding test uses to show that nothing was logged.
    int Errors(const std::string& text) const {
        return engine::Log::CountCaptured(engine::LogLevel::Error, text, false);
    }

    engine::Runtime runtime;
    // Made anew for each test, because the framework builds a new fixture each time. Tests may
    // therefore spoil or extend their controller freely, as long as they do so before an animator
    // first uses it.
    std::unique_ptr<AnimatorController> controller = MakeController();
};

TEST_F(AnimatorTest, KeysAreStableAndNamesAndKeysReachTheSameParameter) {
    // Checked at compile time, which also proves that keys can be constants in calling code. The
    // two values are those of 32-bit FNV-1a, reinterpreted as signed. Keys stored elsewhere would
    // stop matching if the function changed.
    static_assert(Animator::StringToHash("") == static_cast<int32_t>(2166136261u));
    static_assert(Animator::StringToHash("a") == static_cast<int32_t>(0xe40c292cu));
    EXPECT_EQ(Animator::StringToHash("Speed"), Animator::StringToHash(std::string("Speed")));
    // Names are hashed as written, so a difference in case gives a different parameter.
    EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));

    Animator& animator = Spawn(*controller);
    const int32_t speed = Animator::StringToHash("Speed");
    EXPECT_FLOAT_EQ(animator.GetFloat(speed), 0.5f) << "the default";
    // Writes by name and reads by key, then the other way round, so a separate store for either
    // route would show up as a stale value.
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
    // Each wrong call is made three times while one error apiece is expected below, so a mistake
    // repeated every frame does not flood the log.
    for (int i = 0; i < 3; ++i) {
        animator.SetFloat("Sped", 2.0f);
        animator.SetFloat("Alive", 2.0f);
    }
    // Reading an unknown name gives 0 and adds no second report, as the count checked after this
    // read is still 1.
    EXPECT_FLOAT_EQ(animator.GetFloat("Sped"), 0.0f);
    EXPECT_TRUE(animator.GetBool("Alive"));
    EXPECT_EQ(Errors("has no parameter 'Sped'"), 1);
    EXPECT_EQ(Errors("parameter 'Alive' is a bool, not a float"), 1);

    engine::SceneObject& bare = runtime.CreateObject("Bare");
    // With no controller set, writes are logged and dropped, and there are no layers to ask about.
    // The frame at the end shows that the system's update copes with such an animator too.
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
    // Shared by both transitions, so a trigger that outlived its first use would carry the
    // animator on from B to C.
    const std::vector<engine::AnimatorCondition> onGo = {{"Go", AnimatorConditionMode::If, 0.0f}};
    AnimatorState a = State("A", 1.0f, true);
    a.transitions = {To("B", onGo)};
    AnimatorState b = State("B", 1.0f, true);
    b.transitions = {To("C", onGo)};
    // C has no way out, which makes it a place to leave a trigger set without effect.
    layer.states = {a, b, State("C", 1.0f, true)};
    chain.layers = {layer};
    Animator& animator = Spawn(chain);

    // The first frame settles the animator in A. Setting the trigger earlier would let that same
    // frame move it on.
    runtime.StepFrame();
    animator.SetTrigger("Go");
    EXPECT_TRUE(InState(animator, "A")) << "nothing moves before the animator's update";
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "B"));
    // Three further frames give a leftover trigger the chance to move B to C, since B's transition
    // tests the same parameter.
    runtime.StepFrames(3);
    EXPECT_TRUE(InState(animator, "B")) << "the trigger was used up";

    animator.SetTrigger("Go");
    // Cleared before any update has run, so the set before it must leave no trace.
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
    // Half a second at 60 frames per second, about a quarter of the 2 s clip. That puts the
    // normalized time well above zero, so a restart would be plain to see.
    runtime.StepFrames(30);
    const float before = animator.GetCurrentStateInfo(0).normalizedTime;
    // The any-state transition leads to the state already playing and is passed over. Taking it
    // would put the time back to the start, below the value just read.
    animator.SetTrigger("Die");
    runtime.StepFrame();
    EXPECT_TRUE(InState(animator, "Death"));
    EXPECT_GT(animator.GetCurrentStateInfo(0).normalizedTime, before) << "not restarted";
}

TEST_F(AnimatorTest, TheLengthOfTheStateEnteredOnATriggerIsReadAtTheNextUpdate) {
    Animator& animator = Spawn(*controller);
    // Set before the cast begins, so the length read after the trigger already includes the
    // multiplier.
    animator.SetFloat("AttackSpeed", 2.0f);
    runtime.StepFrame();

    // As a cast does it: set the trigger in the per-frame phase, wait 10 ms, read the layer's length.
    float length = -1.0f;
    // The captures live in the closure, not in the coroutine's frame, so this lambda and the
    // locals it refers to must outlive the task.
    auto cast = [&]() -> engine::Task<> {
        co_await engine::NextFrame();
        animator.SetTrigger("Attack");
        // Shorter than a frame of about 16.7 ms, so the wait is over in the next frame, after the
        // animator's update has taken the trigger.
        co_await engine::DelaySeconds(0.01f);
        length = animator.GetCurrentStateInfo(0).length;
    };
    engine::Task<> task = cast();
    // The coroutine resumes and sets the trigger first, and the animator's update later in the
    // same frame moves to Cast. Were the order reversed, the state would still be Idle here.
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
    // Idle asks for more than 1 and Run for less than 1, both strictly. At exactly 1 neither is
    // met, so the state stays where it is and does not flicker between the two.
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
    // Index 1 is Idle, the looping state the animator starts in. The change is made before Spawn
    // so that the animator binds the edited controller.
    AnimatorState& idle = controller->layers[0].states[1];
    idle.speedParameter = "AttackSpeed";
    // An event holds its time in seconds of the clip, the operation's name, and then a float, an
    // integer and a string argument.
    idle.events = {{0.5f, "Cast", 0.0f, 0, ""}};
    Animator& animator = Spawn(*controller);
    EventReceiver& receiver = animator.GetObject().AddComponent<EventReceiver>();
    // At half speed, one second of game time covers half the clip, and the 1 s clip reports a
    // length of 1 / 0.5 = 2 s. The tolerance allows for about one frame.
    animator.SetFloat("AttackSpeed", 0.5f);
    runtime.StepSeconds(1.0);
    EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).length, 2.0f);

    const float held = animator.GetCurrentStateInfo(0).normalizedTime;
    // A negative, not-a-number or zero multiplier stops the clock. The length must then fall back
    // to the clip's own, since dividing by the multiplier would give a negative, not-a-number or
    // infinite value.
    for (float odd : {-2.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}) {
        animator.SetFloat("AttackSpeed", odd);
        runtime.StepFrames(5);
        EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, held) << odd;
        EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).length, 1.0f) << "the clip's own length when still";
    }
    // Read here because the clock was stopped right around the event's time of 0.5, so the event
    // may or may not have fired already.
    const int before = receiver.casts;
    // One frame of 1/60 s at this speed spans around 1.7e28 passes. Calling the event for each
    // would never finish, so an update has to limit how many passes it plays events for.
    animator.SetFloat("AttackSpeed", 1.0e30f);
    runtime.StepFrame();
    EXPECT_GT(animator.GetCurrentStateInfo(0).normalizedTime, 1.0e6f);
    EXPECT_LE(receiver.casts - before, 9) << "a few passes' events, not one per pass";
}

TEST_F(AnimatorTest, ClipEventsFireOncePerPassAtTheirTimeOnEveryReceiver) {
    AnimatorState& idle = controller->layers[0].states[1];
    // The first time is chosen to fall between two frames, at 0.30 and 0.3167 s, so it can be told
    // apart from the time at which the frame ends.
    idle.events = {{0.31f, "Cast", 0.0f, 0, ""}, {0.5f, "Strike", 0.0f, 12, ""}};
    Animator& animator = Spawn(*controller);
    EventReceiver& receiver = animator.GetObject().AddComponent<EventReceiver>();
    SecondReceiver& second = animator.GetObject().AddComponent<SecondReceiver>();
    // A receiver on another object, to catch events being sent across the scene by operation name
    // alone.
    engine::SceneObject& elsewhere = runtime.CreateObject("Elsewhere");
    SecondReceiver& stranger = elsewhere.AddComponent<SecondReceiver>();

    runtime.StepFrames(18); // 0.30 s
    EXPECT_EQ(receiver.casts, 0);
    runtime.StepFrame(); // 0.3167 s
    EXPECT_EQ(receiver.casts, 1);
    ASSERT_EQ(receiver.castTimes.size(), 1u);
    // The frame ends at 0.3167, but the receiver saw 0.31: the clock is put at the event's time
    // for the call and moved on afterwards.
    EXPECT_FLOAT_EQ(receiver.castTimes[0], 0.31f) << "the receiver sees the state at the event's time";
    // The clock is now near 2.82 s, so Cast has fired at 0.31, 1.31 and 2.31 and Strike at 0.5,
    // 1.5 and 2.5, three times each.
    runtime.StepSeconds(2.5); // past 2.81 s
    EXPECT_EQ(receiver.casts, 3) << "once in each pass of the looping clip";
    EXPECT_EQ(second.casts, 3) << "every component with the operation receives it";
    EXPECT_EQ(stranger.casts, 0) << "only the animated object's components";
    EXPECT_EQ(receiver.amounts, (std::vector<int32_t>{12, 12, 12})) << "the event's integer argument";

    // A clip that does not loop calls its events once, however long it then stays.
    AnimatorController once;
    AnimatorState single = State("Once", 0.5f);
    // The event sits exactly at the clip's length. Comparing strictly against the end would miss
    // it, and checking again while the finished state stays would repeat it.
    single.events = {{0.5f, "Cast", 0.0f, 0, ""}};
    once.layers = {engine::AnimatorLayer{"Base", "", {single}, {}}};
    engine::SceneObject& other = runtime.CreateObject("Other");
    Animator& onceAnimator = other.AddComponent<Animator>();
    onceAnimator.controller = &once;
    SecondReceiver& onceReceiver = other.AddComponent<SecondReceiver>();
    // Six times the clip's length, long enough for a repeated call to show.
    runtime.StepSeconds(3.0);
    EXPECT_EQ(onceReceiver.casts, 1) << "an event at the clip's very end still fires";
}

TEST_F(AnimatorTest, AFailingOrMissingReceiverIsLoggedAndTheFrameGoesOn) {
    AnimatorState& idle = controller->layers[0].states[1];
    // The event that works comes last, so it is reached only if neither the exception nor the
    // missing operation stops those after it.
    idle.events = {{0.1f, "Fail", 0.0f, 0, ""}, {0.2f, "Nobody", 0.0f, 0, ""}, {0.3f, "Cast", 0.0f, 0, ""}};
    Animator& animator = Spawn(*controller);
    EventReceiver& receiver = animator.GetObject().AddComponent<EventReceiver>();
    // Less than one pass of the 1 s clip, so each event comes up once and the expected counts are
    // exact.
    runtime.StepSeconds(0.35);
    EXPECT_EQ(Errors("InvalidOperationError: the receiver failed"), 1);
    EXPECT_EQ(Errors("Clip event 'Nobody' of state 'Idle' on 'Hero' has no receiver"), 1);
    EXPECT_EQ(receiver.casts, 1) << "the later event of the same update still fires";
}

TEST_F(AnimatorTest, DisablingReturnsToTheDefaultsSoARespawnStandsInTheDefaultState) {
    Animator& animator = Spawn(*controller);
    engine::SceneObject& monster = animator.GetObject();
    // Below the threshold of 1, so Idle does not go to Run and the only way out is the Die
    // trigger.
    animator.SetFloat("Speed", 0.9f);
    animator.SetTrigger("Die");
    animator.SetBool("Alive", false);
    runtime.StepFrames(10);
    ASSERT_TRUE(InState(animator, "Death"));

    // Switching off puts state, clock and parameters back at once. The frames that follow show
    // that an inactive animator is not advanced.
    monster.SetActive(false);
    runtime.StepFrames(3);
    EXPECT_TRUE(InState(animator, "Idle"));
    EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.0f) << "no time passes while off";
    EXPECT_TRUE(animator.GetBool("Alive"));
    // That this value is still there after enabling shows that the defaults are restored on
    // disable and not again on enable. It too stays below 1, so it cannot cause a move to Run.
    animator.SetFloat("Speed", 0.7f); // set while off: kept for the next enable
    monster.SetActive(true);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.7f);
    runtime.StepFrames(10);
    EXPECT_TRUE(InState(animator, "Idle")) << "no trigger survives the disable";
    // The animator left the system and came back, so one entry means it was not added a second
    // time.
    EXPECT_EQ(runtime.GetSystem<engine::AnimatorSystem>().Count(), 1u);
}

TEST_F(AnimatorTest, CurvesMoveAChildAndDriveAFieldAlongTheirKeysAndHoldTheLastAtTheEnd) {
    const auto rise = MakeRiseController();
    Animator& animator = Spawn(*rise);
    // Curve paths are looked up by name below the animated object, so the child's name has to
    // match the "Label" in the rise clip.
    engine::SceneObject& label = runtime.CreateObject("Label");
    label.GetTransform().SetParent(&animator.GetTransform());
    // The height of 7 must be replaced by the curve, not added to. The other two coordinates are
    // unusual values that show whether writing y disturbs them.
    label.GetTransform().SetLocalPosition({0.5f, 7.0f, -1.0f});
    Tinted& tinted = label.AddComponent<Tinted>();
    struct Moment {
        // Added to the clock, so the rows stand at 0.25, 0.75 and 1.25 s. The heights are 2 x 0.25
        // = 0.5, then 2 x 0.75 = 1.5, then the last key's 2.
        float advance;
        float height;
        float alpha;
    };
    // Straight lines between keys given in any order; past the clip's end the last keys hold.
    const Moment moments[] = {{0.25f, 0.5f, 1.0f}, {0.5f, 1.5f, 0.5f}, {0.5f, 2.0f, 0.0f}};
    for (const Moment& moment : moments) {
        // Moves the animator directly, without a frame, so the times are exact and not rounded to
        // whole frames.
        animator.Advance(moment.advance);
        EXPECT_FLOAT_EQ(label.GetTransform().GetLocalPosition().y, moment.height);
        EXPECT_FLOAT_EQ(tinted.tint.w, moment.alpha);
    }
    EXPECT_FLOAT_EQ(label.GetTransform().GetLocalPosition().x, 0.5f) << "only the animated coordinate moves";
    EXPECT_FLOAT_EQ(label.GetTransform().GetLocalPosition().z, -1.0f);
    EXPECT_FLOAT_EQ(tinted.tint.x, 0.2f);
    EXPECT_FLOAT_EQ(tinted.glow, 3.0f) << "a curve of one key holds its value";
}

TEST_F(AnimatorTest, AnObjectSwitchedOnAgainShowsItsClipsStartBeforeItsFirstUpdate) {
    const auto rise = MakeRiseController();
    Animator& animator = Spawn(*rise);
    engine::SceneObject& label = runtime.CreateObject("Label");
    label.GetTransform().SetParent(&animator.GetTransform());
    Tinted& tinted = label.AddComponent<Tinted>();
    // Twice the clip's length, which leaves the child raised and fully faded, the values a reused
    // object must not show.
    runtime.StepSeconds(2.0);
    ASSERT_FLOAT_EQ(label.GetTransform().GetLocalPosition().y, 2.0f);
    ASSERT_FLOAT_EQ(tinted.tint.w, 0.0f);

    animator.GetObject().SetActive(false);
    // No frame runs between this and the checks, so the clip's start has to be written by
    // switching the object itself. Left to the next update, the old pose could be seen for a
    // moment.
    animator.GetObject().SetActive(true); // as a pool hands its item out again
    EXPECT_FLOAT_EQ(label.GetTransform().GetLocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(tinted.tint.w, 1.0f);
}

TEST_F(AnimatorTest, ACurveWithoutItsObjectOrComponentIsReportedOnceAndTheOthersRun) {
    auto rise = MakeRiseController();
    // Each part of a path steps one level down, so this looks for a child of Label that does not
    // exist. The path is not known to be wrong until the curve is bound to a real object.
    rise->layers[0].states[0].curves.push_back(Curve("Label/Missing", "", "localPosition.x", {{0.0f, 1.0f}}));
    Animator& animator = Spawn(*rise);
    engine::SceneObject& label = runtime.CreateObject("Label");
    label.GetTransform().SetParent(&animator.GetTransform()); // no Tinted on it
    // Half a second, so the height is near 1 and well past the 0.5 checked below. It also gives
    // the two kinds of error thirty chances to repeat.
    runtime.StepFrames(30);
    EXPECT_EQ(Errors("animates no object at path 'Label/Missing'"), 1);
    // The alpha and glow curves each miss the component and report it separately; reports are not
    // merged by object.
    EXPECT_EQ(Errors("animates no TestTinted on 'Label'"), 2) << "once for each of its two curves";
    EXPECT_GT(label.GetTransform().GetLocalPosition().y, 0.5f) << "the position curve still runs";
}

TEST_F(AnimatorTest, AReceiverThatSwitchesTheObjectOffEndsTheUpdateCleanly) {
    struct Switcher : engine::Component {
        // Disabling rebinds the animator while its update is still in the middle of this event.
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
    // Both events share one time, so they fall into the same update with the switch-off between
    // them. At different times, Strike might stay silent just because the object was already
    // inactive.
    idle.events = {{0.1f, "Cast", 0.0f, 0, ""}, {0.1f, "Strike", 0.0f, 1, ""}};
    Animator& first = Spawn(*controller, "First");
    first.GetObject().AddComponent<Switcher>();
    EventReceiver& receiver = first.GetObject().AddComponent<EventReceiver>();
    Animator& second = Spawn(*controller, "Second");
    runtime.StepSeconds(0.2);
    EXPECT_FALSE(first.GetObject().ActiveSelf());
    EXPECT_TRUE(receiver.amounts.empty()) << "the rest of a rebound animator's update does not run";
    EXPECT_GT(second.GetCurrentStateInfo(0).normalizedTime, 0.1f) << "the other animators still advance";
    // The switched-off animator has left the system even though it did so during the system's own
    // pass over its animators.
    EXPECT_EQ(runtime.GetSystem<engine::AnimatorSystem>().Count(), 1u);
}

TEST_F(AnimatorTest, AReceiverThatRebindsTheAnimatorToAnotherControllerEndsTheUpdateSafely) {
    // The receiver drops the last owner but this animator of the graph being run; the receivers after it
    // and the rest of the update must not read freed memory (the address sanitizer holds this).
    struct Rebinder : engine::Component {
        // Plain pointers to controllers the test owns, filled in after the component is added and
        // before the first event fires.
        AnimatorController* next = nullptr;
        AnimatorController* current = nullptr;
        void Cast() {
            Animator& animator = *GetComponent<Animator>();
            // Makes the controller let go of its built graph, which leaves the running animator as
            // the last holder. Changing the controller and setting a parameter then makes the
            // animator let go too, in the middle of its update.
            current->Rebuild();
            animator.controller = next;
            animator.SetFloat("Speed", 2.0f); // binds the new controller at once
        }
        static void Reflect(engine::TypeBuilder<Rebinder>& type) { type.Operation("Cast", &Rebinder::Cast); }
    };
    static const bool registered = [] {
        engine::TypeRegistry::Instance().Register<Rebinder, engine::Component>("TestRebinder",
                                                                               &Rebinder::Reflect);
        return true;
    }();
    (void)registered;
    const auto next = MakeController();
    controller->layers[0].states[1].events = {{0.1f, "Cast", 0.0f, 0, ""}, {0.1f, "Strike", 0.0f, 1, ""}};
    Animator& animator = Spawn(*controller);
    Rebinder& rebinder = animator.GetObject().AddComponent<Rebinder>();
    rebinder.next = next.get();
    rebinder.current = controller.get();
    // Has a Cast of its own that asks the animator for its state, so after the rebind that
    // question has to be answered from the new controller.
    EventReceiver& receiver = animator.GetObject().AddComponent<EventReceiver>();
    runtime.StepSeconds(0.2);
    EXPECT_EQ(receiver.casts, 1) << "the receivers of the same event still hear it";
    EXPECT_TRUE(receiver.amounts.empty()) << "the later events of the rebound update do not fire";
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.0f);
    // The Speed of 2 set during the event belongs to the new controller, so its Idle state moves
    // on to Run.
    runtime.StepFrames(2);
    EXPECT_TRUE(InState(animator, "Run")) << "the new controller runs from its defaults";
    EXPECT_EQ(Errors(""), 0);
}

TEST_F(AnimatorTest, BrokenControllersAreRejectedNamingTheField) {
    struct Case {
        // The part of the message after the controller's name: the path of the spoiled field, then
        // the complaint.
        const char* expected;
        // A plain function pointer, which works because none of the lambdas in the tables captures
        // anything.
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
             // Not-a-number compares false with everything, so testing for a length of 0 or less
             // would let it through. It needs a check of its own.
             c.layers[0].states[0].length = std::numeric_limits<float>::quiet_NaN();
         }},
        {"layers[0].states[1].transitions[0].conditions[0].mode: does not fit",
         [](AnimatorController& c) {
             // The parameter exists but is a trigger, and comparing a trigger with a number has no
             // meaning.
             c.layers[0].states[1].transitions[0].conditions[0].mode = AnimatorConditionMode::Greater;
         }},
        {"layers[0].anyStateTransitions[0].conditions[0].parameter: no parameter named 'Dead'",
         [](AnimatorController& c) {
             c.layers[0].anyStateTransitions[0].conditions[0].parameter = "Dead";
         }},
        {"parameters[1].name: 'Attack' is already used by 'Attack'",
         [](AnimatorController& c) {
             // This also leaves the Death transition testing a "Die" that no longer exists, yet
             // the message still has to name the duplicate.
             c.parameters[1].name = "Attack";
         }},
        {"parameters[0].type: unknown parameter type 9",
         [](AnimatorController& c) {
             c.parameters[0].type = static_cast<AnimatorParameterType>(9);
         }},
        {"layers[0].states[2].speedParameter: no float parameter named 'Level'",
         [](AnimatorController& c) {
             // Level exists but is an integer, so looking the name up without checking its type
             // would accept it.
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
             // Renaming Run leaves Idle's second transition without its destination as well. The
             // duplicate name must be reported all the same.
             c.layers[0].states[3].name = "Idle";
         }},
    };
    const Case curveCases[] = {
        {"layers[0].states[0].curves[0].property: without a component, expected \"localPosition.x\"",
         [](AnimatorController& c) {
             c.layers[0].states[0].curves[0].property = "localScale.y";
         }},
        {"layers[0].states[0].curves[1].component: no component type named 'Tint'",
         [](AnimatorController& c) {
             c.layers[0].states[0].curves[1].component = "Tint";
         }},
        {"layers[0].states[0].curves[1].property: TestTinted has no field 'tone'",
         [](AnimatorController& c) {
             c.layers[0].states[0].curves[1].property = "tone.w";
         }},
        {"layers[0].states[0].curves[1].property: expected a float field or one coordinate",
         [](AnimatorController& c) {
             c.layers[0].states[0].curves[1].property = "count";
         }},
        {"layers[0].states[0].curves[2].property: expected a float field or one coordinate",
         [](AnimatorController& c) {
             // The field is a single float, so asking for a coordinate of it is as wrong as
             // leaving the coordinate off a vector.
             c.layers[0].states[0].curves[2].property = "glow.x";
         }},
        {"layers[0].states[0].curves[0].keys: a curve needs at least one key",
         [](AnimatorController& c) {
             c.layers[0].states[0].curves[0].keys.clear();
         }},
        {"layers[0].states[0].curves[1].keys[2].time: must lie within the clip",
         [](AnimatorController& c) {
             // The clip lasts 1 s, so a key at 1.5 could never be reached.
             c.layers[0].states[0].curves[1].keys[2].time = 1.5f;
         }},
        {"layers[0].states[0].curves[1].keys[0].value: must be a finite number",
         [](AnimatorController& c) {
             c.layers[0].states[0].curves[1].keys[0].value = std::numeric_limits<float>::infinity();
         }},
    };
    auto expectRejected = [](std::unique_ptr<AnimatorController> (*make)(), const std::string& controllerName,
                             const auto& table) {
        for (const Case& row : table) {
            // Each row gets a controller of its own, so one row's damage cannot cause or hide the
            // error of the next.
            auto broken = make();
            row.spoil(*broken);
            try {
                // Building the graph is what checks the fields; setting them reports nothing. An
                // exception of another type is not caught here and fails the test.
                broken->Graph();
                ADD_FAILURE() << "accepted: " << row.expected;
            } catch (const engine::ArgumentError& error) {
                const std::string expected = "AnimatorController '" + controllerName + "': " + row.expected;
                EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
            }
        }
    };
    expectRejected(&MakeController, "Hero", cases);
    expectRejected(&MakeRiseController, "Rise", curveCases);

    // An animator with a broken controller says so once and otherwise stands still.
    auto broken = MakeController();
    // Cast is never entered in this test. The controller is rejected as a whole, not when a bad
    // state is reached.
    broken->layers[0].states[2].length = -1.0f;
    Spawn(*broken);
    runtime.StepFrames(5);
    EXPECT_EQ(Errors("layers[0].states[2].length"), 1);
}

} // namespace
