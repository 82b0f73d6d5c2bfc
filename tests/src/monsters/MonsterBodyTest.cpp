// The monster body: what its first activation reads and applies, the distance it reports, its home and
// leash tests, a respawn's second definition, and a kind whose data text is missing.
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/monsters/MonsterBaseData.h"
#include "tests/src/monsters/MonsterWorld.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using Core::AI::BASE::Monster;
using monstertest::MonsterWorld;

// Exercises one monster's own data and life cycle, with a new MonsterWorld for each test. Spawning
// activates the monster, which reads its kind's data text, applies the values, registers itself
// and clears its dead mark. Deactivating it stands for the pool taking it back, and activating it
// again for a respawn. Most checks read the monster right after such a call; frames are stepped
// where a late step or a timer has to act.
TEST(MonsterBody, TheFirstActivationAppliesTheRecordAndRegisters) {
    MonsterWorld world;
    // 3 along one axis and 4 along the other put the player 5 away, the square root of 9 + 16.
    // That differs from the 25 reported before the first late step, so the two checks below cannot
    // be confused.
    world.MovePlayer(world.Floor(3, 4));
    Monster& monster = world.Spawn(world.Floor(0, 0));
    // No frame has been stepped yet: whatever is checked from here to the distance was set by the
    // activation inside Spawn.
    EXPECT_FALSE(monster.isDead);
    EXPECT_TRUE(world.IsRegistered(monster));
    EXPECT_EQ(monster.health, 100.0f);
    EXPECT_EQ(monster.currenthealth, monster.health);
    EXPECT_EQ(monster.healthbar->fillAmount, 1.0f);
    EXPECT_EQ(monster.PhysicalAttackPower(), 10.0f);
    EXPECT_EQ(monster.MagicialAttackPower(), 3.0f);
    EXPECT_EQ(monster.CritChance(), 20.0f);
    EXPECT_EQ(monster.CritRate(), 50.0f);
    EXPECT_EQ(monster.runSpeed(), 4.0f);
    EXPECT_EQ(monster.walkSpeed(), 2.0f);
    EXPECT_EQ(monster.attackRange(), 2.0f);
    EXPECT_EQ(monster.areaRadius(), 10.0f);
    EXPECT_EQ(monster.attackFrequency(), glm::vec2(1.5f, 1.5f));
    EXPECT_EQ(monster.givenExp(), 7);
    EXPECT_EQ(monster.TmpName->text, "Testling");
    EXPECT_EQ(monster.TmpLevel->text, "12");
    EXPECT_EQ(monster.basePoint(), world.Floor(0, 0));
    EXPECT_EQ(monster.playerTransform.Get(), &world.player->GetTransform());
    EXPECT_EQ(monster.target.Get(), world.playerdef->bonePoint.Get());
    EXPECT_EQ(monster.transformCenter.BonePoint, monster.bonePoint);

    EXPECT_EQ(monster.distanceToPlayer, 25.0f) << "until the first late step";
    world.runtime.StepFrame();
    EXPECT_EQ(monster.distanceToPlayer, 5.0f);
    EXPECT_EQ(MonsterWorld::Errors(), "");
}

} // namespace

namespace {

TEST(MonsterBody, HomeAndLeashTestsAreStrictAtTheirBounds) {
    MonsterWorld world;
    Monster& monster = world.Spawn(world.Floor(0, 0));
    const glm::vec3 home = monster.basePoint();
    // Home means nearer than 1.0 and out of the area means farther than 10.0, both strictly. From
    // 1.0 to 10.0 inclusive neither holds, so the two answers are not opposites.
    const struct {
        float away;
        bool inBase;
        bool outOfArea;
    } cases[] = {
        {0.0f, true, false},   {0.99f, true, false},  {1.0f, false, false},
        {10.0f, false, false}, {10.01f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        // No step is needed after the move, as both tests work from the current position when
        // called.
        monster.GetTransform().SetPosition(home + glm::vec3(c.away, 0, 0));
        EXPECT_EQ(monster.IsInBase(), c.inBase);
        EXPECT_EQ(monster.IsOutOfArea(), c.outOfArea);
    }
}

TEST(MonsterBody, ImmortalityRefillsOnlyFromBelowAndLeavesTheBar) {
    MonsterWorld world;
    Monster& monster = world.Spawn(world.Floor(0, 0));
    monster.currenthealth = 40.0f;
    monster.Immortality();
    EXPECT_EQ(monster.currenthealth, 100.0f);
    EXPECT_EQ(monster.healthbar->fillAmount, 1.0f) << "the bar is the caller's business";
    monster.UpdateHealthBar();
    // Above the full 100 the value stays, so Immortality raises low health but does not cut high
    // health down.
    monster.currenthealth = 130.0f;
    monster.Immortality();
    EXPECT_EQ(monster.currenthealth, 130.0f);
}

TEST(MonsterBody, ARespawnIsDefinedTwiceAlikeAndCountsAsFarUntilItsFirstLateStep) {
    MonsterWorld world;
    world.MovePlayer(world.Floor(3, 4));
    Monster& monster = world.Spawn(world.Floor(0, 0));
    world.runtime.StepFrame();
    // The state of a killed monster: health below zero, and a bar at -5 / 100 = -0.05.
    monster.currenthealth = -5.0f;
    monster.isDead = true;
    monster.healthbar->fillAmount = -0.05f;

    monster.GetObject().SetActive(false); // the pool takes the corpse back
    EXPECT_TRUE(monster.isDead) << "the dead mark stays until the next activation";
    // Health, bar, distance and home mark are restored when the monster is taken back; the dead
    // mark is cleared later, by the activation.
    EXPECT_EQ(monster.currenthealth, 100.0f);
    EXPECT_EQ(monster.healthbar->fillAmount, 1.0f);
    EXPECT_EQ(monster.distanceToPlayer, 25.0f);
    EXPECT_TRUE(monster.InBase);
    // The activation defines the monster again from the same record. Comparing with these values
    // shows that the second pass replaces them and does not add up, so 7 experience must not
    // become 14.
    const float healthWhenTakenBack = monster.currenthealth;
    const int32_t expWhenTakenBack = monster.givenExp();

    monster.GetObject().SetActive(true); // the respawn
    EXPECT_FALSE(monster.isDead);
    EXPECT_EQ(monster.currenthealth, healthWhenTakenBack);
    EXPECT_EQ(monster.givenExp(), expWhenTakenBack);
    EXPECT_EQ(monster.distanceToPlayer, 25.0f);
    EXPECT_TRUE(monster._canvas->ActiveSelf());
    world.runtime.StepFrame();
    EXPECT_EQ(monster.distanceToPlayer, glm::distance(world.Floor(3, 4), world.Floor(0, 0)));
}

TEST(MonsterBody, AMissingDataTextIsLoggedLeavesTheMonsterUnregisteredAndIsReadAgainNextTime) {
    MonsterWorld world(""); // no text for the kind
    Monster& monster = world.Spawn(world.Floor(0, 0));
    EXPECT_EQ(MonsterWorld::Errors(), "Failed to load data for Testling in Resources/MonstersData/\n");
    EXPECT_EQ(monster.Data(), nullptr);
    // The dead mark is cleared by a successful definition, so a monster without data keeps it and
    // stays out of the register.
    EXPECT_TRUE(monster.isDead);
    EXPECT_FALSE(world.IsRegistered(monster));
    world.runtime.StepFrames(2);
    EXPECT_EQ(MonsterWorld::Fsm(monster).currentSuperState.Get(), world.free) << "it stands, undefined";
    // The machine reaches its free super state, but no sub state starts for a monster without
    // data.
    EXPECT_TRUE(MonsterWorld::Fsm(monster).activesubStates.empty());

    // The text appears after the failed attempt. Just an activation reads it, hence the switch off
    // and on below.
    engine::FileSystem::WriteAllTextAtomically(
        (world.project / "Resources" / "MonstersData" / "Testling.json").string(),
        monstertest::TestlingRecord());
    monster.GetObject().SetActive(false);
    monster.GetObject().SetActive(true);
    // Ends the test here on failure, before the checks that need the data.
    ASSERT_NE(monster.Data(), nullptr);
    EXPECT_FALSE(monster.isDead);
    EXPECT_EQ(monster.health, 100.0f);
    EXPECT_TRUE(world.IsRegistered(monster));
}

} // namespace

namespace {

TEST(MonsterBody, ASlowLowersBothSpeedsForItsTimeAndASecondOneChangesNothing) {
    MonsterWorld world;
    Monster& monster = world.Spawn(world.Floor(0, 0));
    world.runtime.StepFrame();
    // The slow acts within the call, before any frame. It divides by its first argument, so run
    // speed goes from 4.0 to 2.0 and walk speed from 2.0 to 1.0, and the state machine's move
    // speed takes the lowered run speed at once.
    engine::FireAndForget(monster.SlowDebuff(2.0f, 0.5f, {}));
    EXPECT_EQ(monster.runSpeed(), 2.0f);
    EXPECT_EQ(monster.walkSpeed(), 1.0f);
    EXPECT_EQ(MonsterWorld::Fsm(monster).moveSpeed(), 2.0f);
    // Stronger and longer than the running slow, so either effect would show: a lower speed now,
    // or speeds still lowered after the 0.6 s below.
    engine::FireAndForget(monster.SlowDebuff(4.0f, 5.0f, {}));
    EXPECT_EQ(monster.runSpeed(), 2.0f);
    // Past the first slow's 0.5 s but far short of the second one's 5.0 s.
    world.runtime.StepSeconds(0.6);
    EXPECT_EQ(monster.runSpeed(), 4.0f);
    EXPECT_EQ(monster.walkSpeed(), 2.0f);

    engine::CancellationSource cancelled;
    // Cancelled before the slow starts, so the call meets a token that is already set.
    cancelled.Cancel();
    engine::FireAndForget(monster.SlowDebuff(2.0f, 0.5f, cancelled.Token()));
    EXPECT_EQ(monster.runSpeed(), 4.0f) << "an already cancelled slow changes nothing";
    // Had the cancelled call left the monster marked as slowed, this one would be ignored just as
    // the second slow was.
    engine::FireAndForget(monster.SlowDebuff(2.0f, 0.5f, {}));
    EXPECT_EQ(monster.runSpeed(), 2.0f) << "and leaves the monster free to be slowed";
}

} // namespace
