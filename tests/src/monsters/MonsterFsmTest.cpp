// The monster's driver over probe states: the first late step, the two sub-state passes, the switch of
// super state, the successor that does not exist, the animation calls and the player-moved test.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/project/AssetDatabase.h"
#include "src/monsters/MonsterCondition.h"
#include "src/monsters/MonsterSubState.h"
#include "src/monsters/MonsterSuperState.h"
#include "tests/src/core/SerializedFields.h"
#include "tests/src/monsters/MonsterWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Core::AI::BASE::Monster;
using Core::AI::BASE::MonsterCondition;
using Core::AI::BASE::MonsterSuperState;
using Core::FSM::MonsterFSM;
using monstertest::MonsterWorld;

// Shared by the probe states and the tests, since the driver calls the states and a test has no
// other view of the order. SetUp empties it so that no test sees another's steps.
std::vector<std::string> journal;
using Journal = std::vector<std::string>;

// A condition whose answers the test sets.
class FlagCondition : public MonsterCondition {
public:
    bool IsEnter(MonsterFSM&) override { return enter; }
    bool IsExit(MonsterFSM&) override { return exit; }
    // Both answers start as false, so a probe state neither enters nor leaves until a test says
    // so.
    bool enter = false;
    bool exit = false;
};

// States that write each step they take into the journal, then take the base step.
class ProbeSubState : public MonsterSubState {
public:
    // Execute does nothing but write its line, while Enter and Exit hand back the base task for
    // the driver to run.
    void Execute(MonsterFSM&) override { journal.push_back(GetName() + ".Execute"); }
    engine::Task<> Enter(MonsterFSM& fsm) override {
        // This is a plain function that returns a task, not a coroutine, so the line is written at
        // the call itself, before the base step runs.
        journal.push_back(GetName() + ".Enter");
        return MonsterSubState::Enter(fsm);
    }
    engine::Task<> Exit(MonsterFSM& fsm) override {
        journal.push_back(GetName() + ".Exit");
        // Leaving makes its own condition let it in again when the test asked for a re-entry.
        return MonsterSubState::Exit(fsm);
    }
};

// Journals a super state's own steps, so that their order against the sub states' steps can be
// checked.
class ProbeSuperState : public MonsterSuperState {
public:
    engine::Task<> Enter(MonsterFSM& fsm) override {
        journal.push_back(GetName() + ".Enter");
        return MonsterSuperState::Enter(fsm);
    }
    engine::Task<> Exit(MonsterFSM& fsm) override {
        journal.push_back(GetName() + ".Exit");
        return MonsterSuperState::Exit(fsm);
    }
};

// Fixture that puts probe states in place of the spawned monster's own. A test builds them with
// Super and Sub, sets their flags through Test, hands them to Drive, and then steps frames and
// reads the journal.
class MonsterDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // The probe types are registered with their base types before Super and Sub create
        // instances of them.
        testing_support::RegisterTestType<FlagCondition, MonsterCondition>("FlagCondition");
        testing_support::RegisterTestType<ProbeSubState, MonsterSubState>("ProbeSubState");
        testing_support::RegisterTestType<ProbeSuperState, MonsterSuperState>("ProbeSuperState");
        journal.clear();
        // No frame is stepped here, so a test can still exchange the super states before the
        // driver's first step.
        monster = &world.Spawn(world.Floor(0, 0));
        fsm = &MonsterWorld::Fsm(*monster);
    }

    template <typename T>
    T& Make(const std::string& name) {
        auto& asset = engine::AssetDatabase::Current().CreateInstance<T>();
        asset.SetName(name);
        return asset;
    }
    ProbeSuperState& Super(const std::string& name) {
        ProbeSuperState& state = Make<ProbeSuperState>(name);
        // A state gets a condition of its own, so setting its flags does not touch another state.
        state.condition = &Make<FlagCondition>(name + "?");
        return state;
    }
    ProbeSubState& Sub(ProbeSuperState& owner, const std::string& name) {
        ProbeSubState& state = Make<ProbeSubState>(name);
        state.condition = &Make<FlagCondition>(name + "?");
        // The order of the Sub calls becomes the list order, which is the order the driver enters
        // the states in.
        owner.subStates.push_back(&state);
        return state;
    }
    template <typename TState>
    static FlagCondition& Test(TState& state) {
        // The cast holds only for states made by Super or Sub, which are given a FlagCondition.
        return static_cast<FlagCondition&>(*state.condition);
    }
    // The driver runs these super states from the first one, from its first frame on.
    void Drive(std::vector<ProbeSuperState*> states) {
        // Replaces the spawned monster's super states. The first one is set as current directly,
        // without its Enter, so "A.Enter" is missing from the journals of a first frame. The list
        // must not be empty.
        fsm->superStates.assign(states.begin(), states.end());
        fsm->currentSuperState = states.front();
    }
    // A super state whose exit holds with no successor to go to is entered again, and the monster acts on.
    void ExpectReentry(ProbeSuperState& a) {
        world.runtime.StepFrame();
        Test(a).exit = true;
        world.runtime.StepFrame();
        EXPECT_EQ(journal, (Journal{"a1.Enter", "A.Exit", "a1.Exit", "A.Enter", "a1.Enter"}));
        EXPECT_EQ(fsm->currentStateStatus, StateMachine::Status::Active);
        EXPECT_EQ(fsm->currentSuperState.Get(), &a);
        EXPECT_EQ(MonsterWorld::Errors(),
                  "MonsterFSM on 'Testling': no super state follows 'A'; entering it again\n");
        // With the exit still holding, the next frame would leave and enter `a` once more instead
        // of executing a1.
        Test(a).exit = false;
        world.runtime.StepFrame();
        EXPECT_EQ(journal.back(), "a1.Execute");
    }
    std::vector<std::string> Running() const {
        std::vector<std::string> names;
        for (const auto& state : fsm->activesubStates) {
            names.push_back(state->GetName());
        }
        return names;
    }

    // Declared first and so destroyed last; the two pointers below refer to objects living in it
    // and own nothing.
    MonsterWorld world;
    Monster* monster = nullptr;
    MonsterFSM* fsm = nullptr;
};

TEST_F(MonsterDriver, NothingStepsBeforeTheFirstFrame) {
    ProbeSuperState& a = Super("A");
    Test(Sub(a, "a1")).enter = true;
    Drive({&a});
    EXPECT_EQ(fsm->currentStateStatus, StateMachine::Status::Await);
    // Called by hand while the status is still Await: a late step before the first frame must do
    // nothing, even though a1's entry already holds.
    fsm->LateUpdate();
    EXPECT_EQ(journal, Journal{});
    world.runtime.StepFrame();
    EXPECT_EQ(fsm->currentStateStatus, StateMachine::Status::Active);
    EXPECT_EQ(fsm->currentAbilityStatus, StateMachine::Status::Active);
    EXPECT_EQ(journal, Journal{"a1.Enter"});
}

TEST_F(MonsterDriver, AnInitialSuperStateWhoseExitHoldsSwitchesInTheFirstLateStep) {
    ProbeSuperState& a = Super("A");
    ProbeSuperState& b = Super("B");
    // The exit holds from the very start, so the first late step leaves A, finds B in its
    // transitions with its entry holding, and enters B and b1 in the same frame.
    Test(a).exit = true;
    Test(b).enter = true;
    a.transitions = {&b};
    Test(Sub(b, "b1")).enter = true;
    Drive({&a, &b});
    world.runtime.StepFrame();
    EXPECT_EQ(journal, (Journal{"A.Exit", "B.Enter", "b1.Enter"})) << "A's Enter never ran, yet it is exited";
    EXPECT_EQ(fsm->currentSuperState.Get(), &b);
    // The awaited state has to be cleared once the switch is complete.
    EXPECT_EQ(fsm->AwaitingState.Get(), nullptr);
}

TEST_F(MonsterDriver, EverySubStateWhoseEntryHoldsIsEnteredInListOrder) {
    ProbeSuperState& a = Super("A");
    Test(Sub(a, "a1")).enter = true;
    // Its entry stays false; standing between the two others, it shows that a refusal does not end
    // the pass.
    Sub(a, "a2");
    Test(Sub(a, "a3")).enter = true;
    Drive({&a});
    world.runtime.StepFrame();
    EXPECT_EQ(Running(), (std::vector<std::string>{"a1", "a3"}));
    journal.clear();
    world.runtime.StepFrame();
    EXPECT_EQ(journal, (Journal{"a1.Execute", "a3.Execute"})) << "a running state is not entered again";
}

TEST_F(MonsterDriver, LeavingASuperStateExitsEveryRunningSubStateInOrder) {
    ProbeSuperState& a = Super("A");
    ProbeSuperState& b = Super("B");
    a.transitions = {&b};
    // B is ready from the start, but that alone does not end A: the switch waits until A's own
    // exit holds.
    Test(b).enter = true;
    Test(Sub(a, "a1")).enter = true;
    Test(Sub(a, "a2")).enter = true;
    Drive({&a, &b});
    world.runtime.StepFrame();
    journal.clear();
    Test(a).exit = true;
    world.runtime.StepFrame();
    // The super state's Exit comes first, then its sub states in the order they run, and only then
    // the successor's Enter.
    EXPECT_EQ(journal, (Journal{"A.Exit", "a1.Exit", "a2.Exit", "B.Enter"}));
    EXPECT_TRUE(Running().empty());
}

TEST_F(MonsterDriver, ASubStateLeavingTheRunningPassDoesNotSkipTheNextAndMayComeBackAtTheEnd) {
    ProbeSuperState& a = Super("A");
    ProbeSubState& a1 = Sub(a, "a1");
    ProbeSubState& a2 = Sub(a, "a2");
    Test(a1).enter = true;
    Test(a2).enter = true;
    Drive({&a});
    world.runtime.StepFrame();
    journal.clear();
    // Now both the entry and the exit of a1 hold. The running pass executes a1 and takes it out,
    // and must still reach a2, which moves up into its place. The entry pass then finds a1 not
    // running and adds it behind a2.
    Test(a1).exit = true;
    world.runtime.StepFrame();
    EXPECT_EQ(journal, (Journal{"a1.Execute", "a1.Exit", "a2.Execute", "a1.Enter"}));
    EXPECT_EQ(Running(), (std::vector<std::string>{"a2", "a1"}));
}

TEST_F(MonsterDriver, NoSuccessorEntersTheSameSuperStateAgainWithOneErrorLine) {
    ProbeSuperState& a = Super("A");
    ProbeSuperState& b = Super("B");
    // B is listed as a transition, but its entry is never set, so the search for a successor comes
    // back empty.
    a.transitions = {&b};
    Test(Sub(a, "a1")).enter = true;
    Drive({&a, &b});
    ExpectReentry(a);
}

TEST_F(MonsterDriver, ATransitionToTheCurrentSuperStateEntersItAgainWithOneErrorLine) {
    ProbeSuperState& a = Super("A");
    // A lists itself and its entry holds, yet the current super state does not count as a
    // successor, so the outcome is the same as with none.
    a.transitions = {&a};
    Test(a).enter = true;
    Test(Sub(a, "a1")).enter = true;
    Drive({&a});
    ExpectReentry(a);
}

TEST_F(MonsterDriver, ActivateAnimationFiresTriggersSetsBoolsAndIgnoresOtherTypes) {
    world.runtime.StepFrame();
    engine::Animator& animator = *fsm->animator;
    const int32_t flag = engine::Animator::StringToHash(MonsterWorld::FlagParameter);
    const int32_t attack = engine::Animator::StringToHash(MonsterWorld::AttackParameter);
    // Advancing by zero lets a fired trigger take effect, and Rebind then puts the animator back
    // to its start. Rebind clears the booleans too, so a flag has to be checked before this is
    // called.
    const auto attacked = [&animator] {
        animator.Advance(0.0f);
        const bool taken = animator.GetCurrentStateInfo(0).IsName("Attacking");
        animator.Rebind();
        return taken;
    };

    // Nothing awaits the task, so the checks after it rely on the animator being set before the
    // call returns.
    engine::FireAndForget(fsm->ActivateAnimation(attack, AnimationHandler::AnimationType::Trigger));
    EXPECT_FALSE(animator.GetBool(flag)) << "a trigger leaves the booleans alone";
    EXPECT_TRUE(attacked());
    engine::FireAndForget(fsm->ActivateAnimation(flag, AnimationHandler::AnimationType::Bool));
    EXPECT_TRUE(animator.GetBool(flag));
    // A second call would turn the flag off again if the driver toggled it.
    engine::FireAndForget(fsm->ActivateAnimation(flag, AnimationHandler::AnimationType::Bool));
    EXPECT_TRUE(animator.GetBool(flag)) << "never set back to false";
    // Puts the flag back to false, so that the loop can notice if another type sets it.
    animator.Rebind();
    // Neither value is Trigger or Bool; they must change nothing and log nothing.
    for (const int32_t other : {2, -1}) {
        engine::FireAndForget(
            fsm->ActivateAnimation(flag, static_cast<AnimationHandler::AnimationType>(other)));
        engine::FireAndForget(
            fsm->ActivateAnimation(attack, static_cast<AnimationHandler::AnimationType>(other)));
        EXPECT_FALSE(animator.GetBool(flag));
        EXPECT_FALSE(attacked());
    }
    EXPECT_EQ(MonsterWorld::Errors(), "");
}

TEST_F(MonsterDriver, ThePlayerHasMovedWhenAnyComponentDiffersFromTheLastChange) {
    world.runtime.StepFrame();
    world.MovePlayer({2, 0, 3});
    // Asking has a side effect: a true answer stores the player's position, so the same place
    // gives false from then on.
    EXPECT_TRUE(fsm->IsPositionChanged());
    EXPECT_FALSE(fsm->IsPositionChanged());
    EXPECT_FALSE(fsm->IsPositionChanged());
    // The smallest step above zero, and in height alone: the comparison is exact, without a
    // tolerance, and a change in one component is enough.
    world.MovePlayer({2, std::nextafter(0.0f, 1.0f), 3});
    EXPECT_TRUE(fsm->IsPositionChanged());
    EXPECT_FALSE(fsm->IsPositionChanged());
}

TEST_F(MonsterDriver, ThePlayerAtTheOriginHasNotMovedAtTheFirstLook) {
    world.runtime.StepFrame();
    // The stored position starts as zero, so a player standing there looks as if it had never
    // moved.
    world.MovePlayer({0, 0, 0});
    EXPECT_FALSE(fsm->IsPositionChanged()) << "the first look compares with the origin";
}

} // namespace
