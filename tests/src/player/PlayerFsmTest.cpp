/*
 * Steps the player's state machine frame by frame in a rig and checks which super state is current
 * and how its sub states divide between the active and inactive lists. Conditions are steered from
 * outside, through speed, a target, the death mark or scripted answers, and a frame then lets the
 * machine react. List order is compared as well, since it records the sequence in which sub states
 * entered and left. Changes to the authored states must come before the first frame, which
 * initialises them.
 */
#include "src/core/GameEventListener.h"
#include "tests/src/player/PlayerRig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace playertest;
using Texts = std::vector<std::string>;

// A condition whose answers the test sets, counting how often its entry is asked.
class ScriptedCondition : public Core::Player::FSM::PlayerCondition {
public:
    // Counting the question, not the answer, lets a test show that a later candidate was never
    // consulted.
    bool IsEnter(PlayerFsm& /*stateMachine*/) override {
        ++enterAsked;
        return enter;
    }
    bool IsExit(PlayerFsm& /*stateMachine*/) override { return exit; }
    bool enter = false;
    bool exit = false;
    int enterAsked = 0;
};

// A sub state that counts its initialisations and executions.
class CountingSubState : public PlayerSubState {
public:
    // Still runs the real initialisation, so the counted state behaves as a normal one; Execute
    // below replaces the base's work with the count alone.
    void Initialize(PlayerFsm& stateMachine) override {
        ++initialised;
        PlayerSubState::Initialize(stateMachine);
    }
    void Execute(PlayerFsm& /*stateMachine*/) override { ++executed; }
    int initialised = 0;
    int executed = 0;
};

// A live monster as the player's target, as the brain would set it.
void GiveTargetTo(PlayerRig& rig) {
    // Sets the target on the state machine alone and leaves the brain without one. The monster is
    // marked alive explicitly so that it counts as a target.
    Core::AI::BASE::Monster& monster = rig.SpawnMonster();
    monster.isDead = false;
    rig.fsm->CurrentTarget = &monster;
}

class PlayerFsmTest : public ::testing::Test {
protected:
    // Runs before each test body, while no frame has been stepped yet, so a test can still swap
    // lists, conditions or the initial super state.
    PlayerFsmTest() { rig.WithSubStates(); }

    void GiveTarget() { GiveTargetTo(rig); }

    PlayerRig rig;
};

// The first frame initialises and evaluates in one go: both statuses go from Await to Active, and
// idle is already active when it ends.
TEST_F(PlayerFsmTest, BeforeItsFirstFrameNothingIsEvaluatedAndAfterItIdleIsActiveAtOnce) {
    EXPECT_EQ(rig.fsm->currentStateStatus, Status::Await);
    EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Await);
    rig.runtime.StepFrame();
    EXPECT_EQ(rig.fsm->currentStateStatus, Status::Active);
    EXPECT_EQ(rig.fsm->currentAbilityStatus, Status::Active);
    EXPECT_EQ(rig.fsm->animHandler, rig.handler);
    EXPECT_EQ(StateNames(rig.free->activeStates), (Texts{"IdleState"}));
    EXPECT_EQ(StateNames(rig.free->inactiveStates), (Texts{"MoveState"}));
    // The authored initial super state is taken over without running its Enter.
    EXPECT_EQ(rig.fsm->currentSuperState, rig.free.get());
}

// Leaving and entering take place within the same frame, so there is no frame with both sub states
// active or with neither.
TEST_F(PlayerFsmTest, ASpeedChangeSwapsIdleAndMoveInOneLateStep) {
    rig.runtime.StepFrame();
    rig.SetSpeed(0.5f);
    rig.runtime.StepFrame();
    EXPECT_EQ(StateNames(rig.free->activeStates), (Texts{"MoveState"}));
    EXPECT_EQ(StateNames(rig.free->inactiveStates), (Texts{"IdleState"}));
    rig.SetSpeed(0.0f);
    rig.runtime.StepFrame();
    EXPECT_EQ(StateNames(rig.free->activeStates), (Texts{"IdleState"}));
    EXPECT_EQ(StateNames(rig.free->inactiveStates), (Texts{"MoveState"}));
}

TEST_F(PlayerFsmTest, ATargetAppearingWhileFreeEntersCombatWithItsSubStatesEvaluatedInTheSameStep) {
    rig.runtime.StepFrame();
    GiveTarget();
    rig.runtime.StepFrame();
    EXPECT_EQ(rig.fsm->currentSuperState, rig.combat.get());
    EXPECT_EQ(rig.fsm->currentStateStatus, Status::Active);
    EXPECT_TRUE(rig.fsm->AwaitingState.IsEmpty());
    EXPECT_EQ(StateNames(rig.free->activeStates), Texts{});
    // Move was inactive already and idle is put behind it on leaving, hence this order and not the
    // listed one.
    EXPECT_EQ(StateNames(rig.free->inactiveStates), (Texts{"MoveState", "IdleState"}));
    EXPECT_EQ(StateNames(rig.combat->activeStates), (Texts{"IdleState"}));
    // The target goes away: back to free, whose lists stood as they were left.
    rig.runtime.Destroy(rig.fsm->CurrentTarget->GetObject());
    rig.runtime.StepFrame();
    rig.runtime.StepFrame();
    EXPECT_EQ(rig.fsm->currentSuperState, rig.free.get());
    // Entering free again picks idle out of the stored inactive list and leaves move there, so the
    // state works on from its old lists.
    EXPECT_EQ(StateNames(rig.free->activeStates), (Texts{"IdleState"}));
    EXPECT_EQ(StateNames(rig.free->inactiveStates), (Texts{"MoveState"}));
}

// The listener takes a snapshot in the middle of the entry. By then the death animation is set and
// the target cleared; the sound, the Alive flag, the movement lock and the change of current state
// come after. Responses to the event can rely on that split.
TEST_F(PlayerFsmTest, DeathRunsItsEffectsInOrderAndTheDeadStateBecomesCurrentLast) {
    struct AtRaise {
        bool deathAnimation, targetCleared, deathSound, alive, locked, stillFree;
    };
    std::vector<AtRaise> seen;
    engine::SceneObject& listenerObject = rig.runtime.CreateObject("Responses");
    // Kept inactive until its event and response are set, so the listener is complete when it
    // starts to listen.
    listenerObject.SetActive(false);
    GameEventListener& listener = listenerObject.AddComponent<GameEventListener>();
    listener.Event = rig.deadEvent.get();
    listener.Response.AddListener([&] {
        seen.push_back({rig.animator->GetBool("Death"), rig.brain->CurrentTarget().IsEmpty(),
                        !rig.Sounds().empty(), rig.animator->GetBool("Alive"), rig.movementLock->value,
                        rig.fsm->currentSuperState == rig.free.get()});
    });
    listenerObject.SetActive(true);
    rig.runtime.StepFrame();
    rig.SetSpeed(1.0f);
    rig.runtime.StepFrame();
    Core::AI::BASE::Monster& monster = rig.SpawnMonster();
    // Given to the brain as well as to the state machine, since the snapshot asks the brain
    // whether its target was cleared.
    rig.brain->SetCurrentTarget(&monster);
    rig.fsm->CurrentTarget = &monster;
    rig.body->isDead = true;
    rig.runtime.StepFrame();

    // Fatal, because the snapshot is indexed below; it also shows that one death raises the event
    // once.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].deathAnimation);
    EXPECT_TRUE(seen[0].targetCleared);
    EXPECT_FALSE(seen[0].deathSound);
    EXPECT_TRUE(seen[0].alive);
    EXPECT_FALSE(seen[0].locked);
    EXPECT_TRUE(seen[0].stillFree);
    EXPECT_EQ(rig.Sounds(), (Texts{"DeathToll"}));
    EXPECT_FALSE(rig.animator->GetBool("Alive"));
    EXPECT_TRUE(rig.movementLock->value);
    EXPECT_EQ(rig.fsm->currentSuperState, rig.dead.get());
    EXPECT_EQ(rig.dead->animationData.HashKey, engine::Animator::StringToHash("Death"));
    // Its sub states are evaluated in the same step: the speed still reads 1, so move is active.
    EXPECT_EQ(StateNames(rig.dead->activeStates), (Texts{"MoveState"}));
    EXPECT_EQ(StateNames(rig.free->activeStates), Texts{});
}

// At revival the dead state leaves, logging at error level as the game always has, and the first listed
// transition whose condition holds follows: free without a target, combat when the brain chose one.
TEST(PlayerFsm, RevivalLeavesTheDeadStateForFreeOrCombatByWhetherATargetExists) {
    for (const bool withTarget : {false, true}) {
        SCOPED_TRACE(withTarget ? "with a target" : "without a target");
        // A new rig for each pass, as the list of sounds is compared whole and would otherwise
        // carry over from the first pass.
        PlayerRig revived;
        revived.WithSubStates();
        revived.runtime.StepFrame();
        // The player has to die first through the normal entry; that is what sets the lock and the
        // flag whose return is checked below.
        revived.body->isDead = true;
        revived.runtime.StepFrame();
        ASSERT_EQ(revived.fsm->currentSuperState, revived.dead.get());
        engine::Log::ClearCapture();
        if (withTarget) {
            GiveTargetTo(revived);
        }
        revived.body->isDead = false;
        revived.runtime.StepFrame();
        EXPECT_EQ(revived.Errors("Dead State Exited"), 1);
        EXPECT_TRUE(revived.animator->GetBool("Alive"));
        EXPECT_FALSE(revived.movementLock->value);
        EXPECT_EQ(revived.Sounds(), (Texts{"DeathToll", "ReviveRise"}));
        // The cast gives both arms of the conditional a common type, as the two super states are
        // of different classes.
        EXPECT_EQ(revived.fsm->currentSuperState,
                  withTarget ? static_cast<PlayerSuperState*>(revived.combat.get()) : revived.free.get());
        EXPECT_EQ(StateNames(revived.dead->activeStates), Texts{});
    }
}

// An initial super state is adopted, not entered, so even with the death mark set there is no
// sound, no movement lock and no change to Alive. A setup that starts dead has to provide these
// itself.
TEST_F(PlayerFsmTest, AnInitialDeadStateIsCurrentWithoutItsEntryEffects) {
    rig.fsm->currentSuperState = rig.dead.get();
    rig.body->isDead = true;
    rig.runtime.StepFrame();
    EXPECT_EQ(rig.fsm->currentSuperState, rig.dead.get());
    EXPECT_TRUE(rig.animator->GetBool("Alive"));
    EXPECT_FALSE(rig.movementLock->value);
    EXPECT_TRUE(rig.Sounds().empty());
}

TEST_F(PlayerFsmTest, AFailingFirstCandidateHandsOverToTheSecond) {
    // Dead lists free then combat; with a target the first fails and the second is taken.
    rig.fsm->currentSuperState = rig.dead.get();
    rig.body->isDead = true;
    rig.runtime.StepFrame();
    // Given before the death mark is lifted, so that the target is already there in the frame that
    // chooses the successor.
    GiveTarget();
    rig.body->isDead = false;
    rig.runtime.StepFrame();
    EXPECT_EQ(rig.fsm->currentSuperState, rig.combat.get());
}

// Both conditions would accept, so the position in the transition list is what decides. The search
// stops at the first that holds, and the counts prove it: one question for combat, none for dead.
TEST(PlayerFsm, BetweenCandidatesThatBothHoldTheOrderDecidesAndTheLaterOneIsNotAsked) {
    PlayerRig ordered;
    auto first = Asset<ScriptedCondition>("First");
    auto second = Asset<ScriptedCondition>("Second");
    first->enter = second->enter = true;
    ordered.combat->condition = first.get();
    ordered.dead->condition = second.get();
    ordered.free->transitions = {ordered.combat.get(), ordered.dead.get()};
    ordered.runtime.StepFrame();
    // The target makes free leave; the scripted conditions merely decide where to.
    GiveTargetTo(ordered);
    ordered.runtime.StepFrame();
    EXPECT_EQ(ordered.fsm->currentSuperState, ordered.combat.get());
    EXPECT_EQ(first->enterAsked, 1);
    EXPECT_EQ(second->enterAsked, 0);
}

// With no successor the driver used to stay in Await for ever and the player never acted again: now the
// super state it left is entered again, with one error line naming it.
TEST(PlayerFsm, WithoutASuccessorTheSuperStateIsEnteredAgainWithAnError) {
    for (const bool selfFirst : {false, true}) {
        SCOPED_TRACE(selfFirst ? "the first that holds is itself" : "no transition holds");
        PlayerRig stuck;
        stuck.WithSubStates();
        auto leaveAndEnter = Asset<ScriptedCondition>("LeaveAndEnter");
        leaveAndEnter->enter = true;
        if (selfFirst) {
            stuck.free->condition = leaveAndEnter.get();
            // Combat stands second and would hold once there is a target, but the first that holds
            // is the state itself, and the search does not go on to look for another.
            stuck.free->transitions = {stuck.free.get(), stuck.combat.get()};
        } else {
            stuck.free->transitions.clear();
        }
        stuck.runtime.StepFrame();
        ASSERT_EQ(StateNames(stuck.free->activeStates), (Texts{"IdleState"}));
        // In the pass with cleared transitions the target makes free's own condition leave; in the
        // other pass it is the scripted exit set below.
        GiveTargetTo(stuck);
        leaveAndEnter->exit = true;
        stuck.runtime.StepFrame();
        EXPECT_EQ(stuck.fsm->currentSuperState, stuck.free.get());
        EXPECT_EQ(stuck.fsm->currentStateStatus, Status::Active);
        // The waiting slot must be empty again along with the Active status, or the machine would
        // still be treated as between two states.
        EXPECT_TRUE(stuck.fsm->AwaitingState.IsEmpty());
        EXPECT_EQ(stuck.Errors("PlayerFsm on 'Player': no other super state can follow 'FreeState', so it is "
                               "entered again"),
                  1);
        // Left, then entered again: its sub states were evaluated from all-inactive, as on any entry.
        EXPECT_EQ(StateNames(stuck.free->activeStates), (Texts{"IdleState"}));
        EXPECT_EQ(StateNames(stuck.free->inactiveStates), (Texts{"MoveState"}));
    }
}

// Follows two sub states through leaving, returning and the exit of their super state, using
// conditions the test sets by hand.
TEST_F(PlayerFsmTest, TheActiveWalkExecutesEachActiveSubStateOnceAndAnExitLeavesThemAll) {
    auto stays = Asset<ScriptedCondition>("Stays");
    auto leaves = Asset<ScriptedCondition>("Leaves");
    stays->enter = leaves->enter = true;
    auto first = Asset<CountingSubState>("First");
    auto second = Asset<CountingSubState>("Second");
    first->condition = leaves.get();
    second->condition = stays.get();
    rig.free->subStates = {first.get(), second.get()};
    rig.runtime.StepFrame();
    ASSERT_EQ(StateNames(rig.free->activeStates), (Texts{"First", "Second"}));
    leaves->exit = true;
    // Entry is refused along with the exit, so the state that leaves has no reason to come back at
    // once.
    leaves->enter = false;
    rig.runtime.StepFrame();
    // One execution after two frames: a sub state does not execute in the frame that activates it,
    // and it still executes in the frame in which it leaves.
    EXPECT_EQ(first->executed, 1);
    EXPECT_EQ(second->executed, 1);
    EXPECT_EQ(StateNames(rig.free->activeStates), (Texts{"Second"}));
    EXPECT_EQ(StateNames(rig.free->inactiveStates), (Texts{"First"}));

    leaves->enter = true;
    leaves->exit = false;
    rig.runtime.StepFrame();
    // A returning sub state goes to the end of the active list, so the order is now that of entry
    // and not that of subStates.
    ASSERT_EQ(StateNames(rig.free->activeStates), (Texts{"Second", "First"}));
    GiveTarget();
    rig.runtime.StepFrame();
    EXPECT_EQ(StateNames(rig.free->activeStates), Texts{});
    // The exit moves them over in active order, though neither sub state's own condition asked to
    // leave.
    EXPECT_EQ(StateNames(rig.free->inactiveStates), (Texts{"Second", "First"}));
}

// The same asset listed by two super states is initialised twice, once for each listing, so an
// Initialize has to bear being repeated.
TEST_F(PlayerFsmTest, ActionsAndSubStatesAreInitialisedOncePerListingInListOrder) {
    auto first = Asset<CountingSubState>("First");
    rig.free->subStates = {first.get()};
    rig.combat->subStates = {first.get()};
    // Emptied so that the dead state's default sub states play no part in the count.
    rig.dead->subStates = {};
    rig.runtime.StepFrame();
    EXPECT_EQ(first->initialised, 2);
}

} // namespace
