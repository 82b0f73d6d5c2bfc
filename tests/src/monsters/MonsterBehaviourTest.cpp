// The shared states and conditions as the game wires them: the tests at their bounds, the combat exit's
// anger reset, chase and return home on the agent, the fight loop's timing, and the ways out of combat.
#include "engine/nav/NavMeshAgent.h"
#include "src/monsters/MonsterCondition.h"
#include "tests/src/monsters/MonsterWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Core::AI::BASE::Monster;
using Core::AI::BASE::MonsterCondition;
using Core::FSM::MonsterFSM;
using monstertest::MonsterWorld;

// Checks how a monster's state machine picks its states, with one monster, one player and the
// shared state assets of a MonsterWorld. Settle places both and steps past the first frames; a
// test then changes anger, death marks, position or distance. Some tests ask the conditions
// directly with no frame between, others step the runtime and look at the current super state, the
// running sub states and the navigation agent. Stepping matters, since a late step measures the
// distance to the player anew and would overwrite a value set by hand.
class MonsterBehaviour : public ::testing::Test {
protected:
    // A monster at home with the player standing `playerAway` from it, past its first frames.
    Monster& Settle(float playerAway) {
        world.MovePlayer(world.Floor(playerAway, 0));
        Monster& monster = world.Spawn(world.Floor(0, 0));
        // Until its first late step the monster reports a preset distance instead of the measured
        // one, and its states have not settled yet.
        world.runtime.StepFrames(2);
        return monster;
    }
    static MonsterCondition& Condition(const MonsterSubState& state) { return *state.condition; }
    static MonsterCondition& Condition(const Core::AI::BASE::MonsterSuperState& state) {
        return *state.condition;
    }
    static MonsterFSM& Fsm(const Monster& monster) { return MonsterWorld::Fsm(monster); }
    // Several sub states can run at once, so the whole list is searched. States are matched by
    // address: the state asset itself is meant, not one with equal content.
    bool Runs(const Monster& monster, const MonsterSubState& state) const {
        const auto& running = Fsm(monster).activesubStates;
        return std::find(running.begin(), running.end(), &state) != running.end();
    }

    MonsterWorld world;
};

TEST_F(MonsterBehaviour, AtHomeAndCalmTheMonsterIdles) {
    Monster& monster = Settle(8.0f);
    EXPECT_EQ(Fsm(monster).currentSuperState.Get(), world.free);
    // Comparing the whole list also rules out a second state running beside idle.
    EXPECT_EQ(Fsm(monster).activesubStates, (std::vector<engine::Handle<MonsterSubState>>{world.idle}));
}

TEST_F(MonsterBehaviour, TheConditionsHoldAtTheirBounds) {
    Monster& monster = Settle(8.0f);
    MonsterFSM& fsm = Fsm(monster);
    const glm::vec3 home = monster.basePoint();
    // The attack range is 2.0 and the leash radius 10.0. Fight enters at a distance up to and
    // including 2.0, chase beyond it. Return home enters past 10.0 from home and exits nearer than
    // 1.0. Just past the leash chase may enter and must exit at the same time, so its two answers
    // are not opposites.
    const struct {
        const char* name;
        float distance; // to the player
        float fromHome; // along x
        bool fightEnter, fightExit, chaseEnter, chaseExit, returnEnter, returnExit;
    } cases[] = {
        {"distance equal to the range", 2.0f, 0.0f, true, false, false, true, false, true},
        {"just beyond the range", 2.001f, 0.0f, false, true, true, false, false, true},
        {"at the leash radius", 5.0f, 10.0f, false, true, true, false, false, false},
        {"just past the leash", 5.0f, 10.01f, false, true, true, true, true, false},
        {"exactly one from home", 5.0f, 1.0f, false, true, true, false, false, false},
        {"nearer than one from home", 5.0f, 0.99f, false, true, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        monster.isAnger = true;
        // Written directly and read with no frame in between, so the distance to the player and
        // the distance from home vary independently of each other.
        monster.distanceToPlayer = c.distance;
        monster.GetTransform().SetPosition(home + glm::vec3(c.fromHome, 0, 0));
        EXPECT_EQ(Condition(*world.fight).IsEnter(fsm), c.fightEnter);
        EXPECT_EQ(Condition(*world.fight).IsExit(fsm), c.fightExit);
        EXPECT_EQ(Condition(*world.chase).IsEnter(fsm), c.chaseEnter);
        EXPECT_EQ(Condition(*world.chase).IsExit(fsm), c.chaseExit);
        EXPECT_EQ(Condition(*world.returnHome).IsEnter(fsm), c.returnEnter);
        EXPECT_EQ(Condition(*world.returnHome).IsExit(fsm), c.returnExit);
    }
}

TEST_F(MonsterBehaviour, TheCombatExitClearsTheAngerWheneverItHolds) {
    Monster& monster = Settle(1.5f);
    MonsterFSM& fsm = Fsm(monster);
    const struct {
        const char* name;
        bool dead, playerDead, out;
    } cases[] = {
        {"dead", true, false, false},
        {"player dead", false, true, false},
        {"out of the leash", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking IsExit has a side effect: when it holds, it clears the anger. The anger therefore
        // has to be set again before each case.
        monster.isAnger = true;
        monster.isDead = c.dead;
        world.playerdef->isDead = c.playerDead;
        // 11.0 from home is outside the leash of 10.0; in the two other cases the monster stays at
        // home, so one cause acts at a time.
        monster.GetTransform().SetPosition(monster.basePoint() + glm::vec3(c.out ? 11.0f : 0.0f, 0, 0));
        EXPECT_TRUE(Condition(*world.combat).IsExit(fsm));
        EXPECT_FALSE(monster.isAnger);
    }
    monster.isDead = false;
    world.playerdef->isDead = false;
    monster.GetTransform().SetPosition(monster.basePoint());
    // Has to be set again because the last case cleared it, and a calm monster leaves combat for
    // that reason alone.
    monster.isAnger = true;
    EXPECT_FALSE(Condition(*world.combat).IsExit(fsm));
    EXPECT_TRUE(monster.isAnger);
}

TEST_F(MonsterBehaviour, AngerAtHomeTurnsToCombatAndChaseOrFightByDistanceInTheSameStep) {
    for (const float away : {1.5f, 6.0f}) {
        SCOPED_TRACE(away);
        Monster& monster = Settle(away);
        monster.isAnger = true;
        // A single frame must cover the change from free to combat and the entry of the fitting
        // sub state.
        world.runtime.StepFrame();
        EXPECT_EQ(Fsm(monster).currentSuperState.Get(), world.combat);
        // Combat clears the mark even though the monster may still be standing at its home.
        EXPECT_FALSE(monster.InBase);
        EXPECT_EQ(Runs(monster, *world.fight), away <= 2.0f);
        EXPECT_EQ(Runs(monster, *world.chase), away > 2.0f);
        EXPECT_FALSE(Runs(monster, *world.idle));
        // Both passes share one world, so the first monster is taken out before the next one is
        // spawned.
        monster.GetObject().SetActive(false);
    }
}

TEST_F(MonsterBehaviour, ChaseFollowsThePlayerOnlyWhenThePlayerHasMoved) {
    Monster& monster = Settle(6.0f);
    engine::NavMeshAgent& agent = *Fsm(monster).Agent();
    monster.isAnger = true;
    world.runtime.StepFrame();
    ASSERT_TRUE(Runs(monster, *world.chase));
    // Entering chase sends the agent to the player and takes over the run speed of 4.0.
    EXPECT_EQ(agent.Destination(), world.Floor(6, 0));
    EXPECT_EQ(Fsm(monster).moveSpeed(), 4.0f);
    EXPECT_EQ(agent.Speed(), 4.0f);
    EXPECT_FALSE(agent.IsStopped());

    // The first look compares with where the player stood at the last change the driver saw (none yet,
    // so the origin): it counts as moved once.
    const glm::vec3 elsewhere = world.Floor(-5, -5);
    // A false destination serves as a marker: it survives a step in which chase does not ask for a
    // way and is replaced in one where it does.
    agent.SetDestination(elsewhere);
    world.runtime.StepFrame();
    EXPECT_EQ(agent.Destination(), world.Floor(6, 0));
    agent.SetDestination(elsewhere);
    world.runtime.StepFrame();
    EXPECT_EQ(agent.Destination(), elsewhere) << "the player stood still: the way is not asked again";
    // Moving the player by one unit is enough for the next step to replace the marker.
    world.MovePlayer(world.Floor(6, 1));
    world.runtime.StepFrame();
    EXPECT_EQ(agent.Destination(), world.Floor(6, 1));
}

TEST_F(MonsterBehaviour, ChaseStopsTheAgentOnExitAndReturnHomeDoesNot) {
    Monster& monster = Settle(6.0f);
    MonsterFSM& fsm = Fsm(monster);
    engine::NavMeshAgent& agent = *fsm.Agent();
    monster.isAnger = true;
    world.runtime.StepFrame();
    ASSERT_TRUE(Runs(monster, *world.chase));
    monster.isAnger = false; // calm: combat ends, chase exits, free follows
    world.runtime.StepFrame();
    EXPECT_FALSE(Runs(monster, *world.chase));
    EXPECT_TRUE(agent.IsStopped());
    EXPECT_EQ(fsm.moveSpeed(), 0.0f);

    // Walked out of the leash, then home.
    monster.GetTransform().SetPosition(monster.basePoint() + glm::vec3(11.0f, 0, 0));
    // At 11.0 the monster is beyond the leash of 10.0, so return home enters, clears the stop flag
    // that chase left set and walks at 2.0.
    world.runtime.StepFrame();
    ASSERT_TRUE(Runs(monster, *world.returnHome));
    EXPECT_EQ(fsm.moveSpeed(), 2.0f);
    EXPECT_EQ(agent.Destination(), monster.basePoint());
    EXPECT_FALSE(agent.IsStopped());
    // 0.5 is nearer than the 1.0 at which return home exits. Its exit sets the move speed to zero,
    // which lets idle enter, but does not stop the agent.
    monster.GetTransform().SetPosition(monster.basePoint() + glm::vec3(0.5f, 0, 0));
    world.runtime.StepFrame();
    EXPECT_FALSE(Runs(monster, *world.returnHome));
    EXPECT_TRUE(Runs(monster, *world.idle)) << "idle enters in the same late step";
    EXPECT_EQ(fsm.moveSpeed(), 0.0f);
    EXPECT_FALSE(agent.IsStopped()) << "return home leaves the stop flag cleared";
}

TEST_F(MonsterBehaviour, WalkingHomeRefillsTheHealthEveryStep) {
    Monster& monster = Settle(8.0f);
    monster.GetTransform().SetPosition(monster.basePoint() + glm::vec3(11.0f, 0, 0));
    world.runtime.StepFrame();
    ASSERT_TRUE(Runs(monster, *world.returnHome));
    // Lowered after return home has entered, so the refill must come from the state's repeated
    // step and not from its entry.
    monster.currenthealth = 20.0f;
    world.runtime.StepFrame();
    EXPECT_EQ(monster.currenthealth, 100.0f);
}

TEST_F(MonsterBehaviour, WithThePlayerDeadAStillMonsterAwayFromHomeIdlesAndWalksHomeTogether) {
    Monster& monster = Settle(8.0f);
    world.playerdef->isDead = true;
    // 5.0 lies inside the leash, so distance alone would not start the walk home; the player's
    // death does.
    monster.GetTransform().SetPosition(monster.basePoint() + glm::vec3(5.0f, 0, 0));
    world.runtime.StepFrame();
    // Idle asks for a monster that stands still, and the move speed is still zero when both states
    // are tested. Return home then sets the walk speed, which ends idle one step later.
    EXPECT_TRUE(Runs(monster, *world.idle));
    EXPECT_TRUE(Runs(monster, *world.returnHome));
    world.runtime.StepFrame();
    EXPECT_FALSE(Runs(monster, *world.idle)) << "return home set the walk speed";
    EXPECT_TRUE(Runs(monster, *world.returnHome));
}

} // namespace
