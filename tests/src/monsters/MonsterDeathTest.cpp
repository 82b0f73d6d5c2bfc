// Dying: the dead super state's entry and what every listener of the death notification sees, a killing
// blow on the way home, the hit that angers a monster just as it arrives home, a response that fails, and
// the way back out of the dead state.
#include "engine/anim/Animator.h"
#include "engine/core/Error.h"
#include "engine/physics/CapsuleCollider.h"
#include "src/core/IEventListener.h"
#include "src/monsters/MonsterEventHandler.h"
#include "tests/src/monsters/MonsterWorld.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Core::AI::BASE::Monster;
using Core::FSM::MonsterFSM;
using monstertest::MonsterWorld;

// Notes what the world looks like when the death is announced.
class DeathWitness : public CORE::Events::Base::IEventListener<MonsterDeadInfo> {
public:
    // Runs inside the notification, so it sees the monster as it is at that moment. It may throw,
    // which one test uses to play a failing response.
    std::function<void(const MonsterDeadInfo&)> onDeath;
    std::vector<MonsterDeadInfo> deaths;
    void RaiseEvent(MonsterDeadInfo info) override {
        // The death is noted before the callback runs, so it is counted even if the callback
        // throws.
        deaths.push_back(info);
        if (onDeath) {
            onDeath(info);
        }
    }
};

// Fixture for one monster and one listener on the death event. Tests settle the monster, damage
// it, and step a frame, because the death is carried out by the driver's step and not by the
// damage call.
class MonsterDeath : public ::testing::Test {
protected:
    // The record is a parameter so that a derived fixture can spawn a monster with other data.
    explicit MonsterDeath(const std::string& record = monstertest::TestlingRecord()) : world(record) {
        world.deadEvent->RegisterListener(witness);
    }
    // The destructor body runs before the members go, so the event lets go of the witness while
    // both still exist.
    ~MonsterDeath() override { world.deadEvent->UnRegisterListener(witness); }

    Monster& Settle() {
        // The player is placed before the spawn, so the monster already finds it there in its
        // first frame.
        world.MovePlayer(world.Floor(8, 0));
        Monster& monster = world.Spawn(world.Floor(0, 0));
        world.runtime.StepFrames(2);
        return monster;
    }
    static MonsterFSM& Fsm(const Monster& monster) { return MonsterWorld::Fsm(monster); }
    static void Damage(Monster& monster, int32_t amount) {
        // Takes the damage straight to the event handler, without a hit record. Tests that need an
        // angry monster set `isAnger` themselves.
        monster.GetComponent<Core::AI::BASE::MonsterEventHandler>()->ApplyTakenDamage(amount);
    }
    bool Runs(const Monster& monster, const MonsterSubState& state) const {
        // States are compared by address, so this asks for that very state asset and not for one
        // of the same name.
        const auto& running = Fsm(monster).activesubStates;
        return std::find(running.begin(), running.end(), &state) != running.end();
    }
    // Out of its leash and on its way home, calm.
    void SendHome(Monster& monster) {
        // 11 from the base point is past the leash, so one frame is enough to start return home.
        // The monster is then put back to 5, still away from home, so that the state goes on
        // running.
        monster.GetTransform().SetPosition(monster.basePoint() + glm::vec3(11.0f, 0, 0));
        world.runtime.StepFrame();
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(Runs(monster, *world.returnHome));
        monster.GetTransform().SetPosition(monster.basePoint() + glm::vec3(5.0f, 0, 0));
    }

    MonsterWorld world;
    DeathWitness witness;
};

TEST_F(MonsterDeath, TheNotificationComesLastWithTheExperienceAndThePlaceOfDeath) {
    Monster& monster = Settle();
    // Taken before the blow and compared exactly, so the monster may not move in the frame it dies
    // in.
    const glm::vec3 fell = monster.GetTransform().GetPosition();
    bool gone = false, colliderOff = false, canvasHidden = false, lying = false;
    // The flags are read during the notification and not after the frame. Checked later, they
    // would pass even if the event came before the monster was unregistered or its collider
    // switched off.
    witness.onDeath = [&](const MonsterDeadInfo&) {
        gone = !world.IsRegistered(monster);
        colliderOff = !monster.collider()->IsEnabled();
        canvasHidden = !monster._canvas->ActiveSelf();
        lying = Fsm(monster).currentSuperState.Get() == world.dead;
    };
    monster.isAnger = true; // the angering hit at home, and a killing one
    Damage(monster, 100);
    world.runtime.StepFrame();
    ASSERT_EQ(witness.deaths.size(), 1u);
    EXPECT_EQ(witness.deaths[0].exp, 7);
    EXPECT_EQ(witness.deaths[0].position, fell);
    EXPECT_TRUE(gone);
    EXPECT_TRUE(colliderOff);
    EXPECT_TRUE(canvasHidden);
    EXPECT_TRUE(lying);
    EXPECT_TRUE(monster.isAnger) << "killed at home by the angering hit: no combat exit cleared it";
    engine::Animator& animator = *Fsm(monster).animator;
    // Advancing by zero lets the animator take up the requested state without any time passing.
    animator.Advance(0.0f);
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Dying"));

    world.runtime.StepFrames(3);
    EXPECT_EQ(witness.deaths.size(), 1u) << "a corpse dies once";
    EXPECT_EQ(MonsterWorld::Errors(), "");
}

TEST_F(MonsterDeath, AKillingBlowOnTheWayHomeKills) {
    Monster& monster = Settle();
    SendHome(monster);
    Damage(monster, 100);
    EXPECT_FALSE(monster.isAnger) << "a hit away from home does not anger";
    world.runtime.StepFrame();
    EXPECT_EQ(Fsm(monster).currentSuperState.Get(), world.dead);
    ASSERT_EQ(witness.deaths.size(), 1u);
    EXPECT_EQ(witness.deaths[0].exp, 7);
    EXPECT_FALSE(world.IsRegistered(monster));
    EXPECT_TRUE(monster.isDead);
    // Leaving the free super state has to exit return home as well, or the corpse would go on
    // walking.
    EXPECT_TRUE(Fsm(monster).activesubStates.empty());
}

TEST_F(MonsterDeath, AHitThatAngersAMonsterArrivingHomeLeavesItActingAndAbleToDie) {
    Monster& monster = Settle();
    SendHome(monster);
    // Half a unit counts as arrived, so arrival and anger fall into the same frame. The free
    // state's exit holds, but no successor lets the monster in, and the driver enters the free
    // state again with the error line below.
    monster.GetTransform().SetPosition(monster.basePoint() + glm::vec3(0.5f, 0, 0));
    monster.isAnger = true; // struck at home before return home notices it arrived
    world.runtime.StepFrame();
    EXPECT_EQ(MonsterWorld::Errors(),
              "MonsterFSM on 'Testling': no super state follows 'MonsterFreeState'; entering it again\n");
    // Active shows that the driver is not left waiting in the middle of a switch.
    EXPECT_EQ(Fsm(monster).currentStateStatus, StateMachine::Status::Active);
    EXPECT_EQ(Fsm(monster).currentSuperState.Get(), world.free);
    EXPECT_TRUE(Runs(monster, *world.idle));

    Damage(monster, 100);
    world.runtime.StepFrame();
    EXPECT_EQ(Fsm(monster).currentSuperState.Get(), world.dead);
    EXPECT_EQ(witness.deaths.size(), 1u);
}

TEST_F(MonsterDeath, AFailingResponseStillLeavesTheDriverSteppingAndTheMonsterComesBack) {
    Monster& monster = Settle();
    // The exception has to end as one logged line and must not escape the frame step. The switch
    // to the dead state still completes.
    witness.onDeath = [](const MonsterDeadInfo&) {
        throw engine::InvalidOperationError("no template");
    };
    Damage(monster, 100);
    world.runtime.StepFrame();
    EXPECT_EQ(MonsterWorld::Errors(), "InvalidOperationError: no template\n");
    EXPECT_EQ(Fsm(monster).currentSuperState.Get(), world.dead);
    EXPECT_EQ(Fsm(monster).currentStateStatus, StateMachine::Status::Active);

    // The pool takes the corpse back and brings it back alive.
    monster.GetObject().SetActive(false);
    monster.GetObject().SetActive(true);
    world.runtime.StepFrame();
    EXPECT_EQ(Fsm(monster).currentSuperState.Get(), world.free);
    EXPECT_TRUE(Runs(monster, *world.idle));
    EXPECT_TRUE(world.IsRegistered(monster));
}

TEST_F(MonsterDeath, AMonsterKilledWhileAngryComesBackFighting) {
    Monster& monster = Settle();
    // Within reach, so that the monster has someone to fight as soon as it is back.
    world.MovePlayer(world.Floor(1.5f, 0));
    monster.isAnger = true;
    Damage(monster, 100);
    world.runtime.StepFrame();
    ASSERT_EQ(Fsm(monster).currentSuperState.Get(), world.dead);
    monster.GetObject().SetActive(false);
    monster.GetObject().SetActive(true);
    // Two frames leave room for leaving the dead state and then for the switch to combat. The
    // anger set before the kill outlives the death and brings that switch about.
    world.runtime.StepFrames(2);
    EXPECT_EQ(Fsm(monster).currentSuperState.Get(), world.combat);
    EXPECT_TRUE(Runs(monster, *world.fight));
}

class MonsterDeathWithoutExperience : public MonsterDeath {
protected:
    // Five points of life and an experience of zero; the rest is what the monster needs to stand
    // and act.
    MonsterDeathWithoutExperience()
        : MonsterDeath(R"({"Exp":0,"areaRadius":10,"AttackRange":2,"Level":1,)"
                       R"("stats":{"Vitality":{"ExactValue":5}}})") {}
};

TEST_F(MonsterDeathWithoutExperience, TheNotificationStillCarriesItsZero) {
    Monster& monster = Settle();
    // Exactly the whole life of 5: reaching zero is already death, without going below it.
    Damage(monster, 5);
    world.runtime.StepFrame();
    ASSERT_EQ(witness.deaths.size(), 1u);
    EXPECT_EQ(witness.deaths[0].exp, 0);
    EXPECT_EQ(witness.deaths[0].position, monster.GetTransform().GetPosition());
}

} // namespace
