/*
 * Checks player conditions by setting the state they read and comparing their enter and exit
 * answers with a table. The tests call the conditions directly on a PlayerRig's driver, so no
 * transition or action has to take place. ExpectAnswers does the asking and no frame runs inside
 * it, which keeps hand-set values such as a speed or a distance in place. Where something is
 * destroyed, a frame is stepped before asking so that the removal has happened.
 */
#include "src/combat/AOE.h"
#include "src/combat/BasicShotCondition.h"
#include "src/combat/DescentTearsCondition.h"
#include "src/combat/Spell.h"
#include "src/player/CraftCondition.h"
#include "src/player/GetDamageCondition.h"
#include "tests/src/player/PlayerRig.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace playertest;
using Core::Player::FSM::PlayerCondition;

struct Answers {
    bool enter;
    bool exit;
};

// Braced initialisation evaluates from left to right, so IsEnter is asked before IsExit.
Answers Ask(PlayerCondition& condition, PlayerFsm& fsm) {
    return {condition.IsEnter(fsm), condition.IsExit(fsm)};
}

void ExpectAnswers(PlayerCondition& condition, PlayerFsm& fsm, Answers expected) {
    SCOPED_TRACE(condition.GetName());
    const Answers answers = Ask(condition, fsm);
    EXPECT_EQ(answers.enter, expected.enter);
    EXPECT_EQ(answers.exit, expected.exit);
}

// Destroyed differs from None in that CurrentTarget was assigned and its monster is gone since.
enum class Target { None, Live, Destroyed };

TEST(PlayerConditions, SuperStateConditionsFollowTheTargetAndTheDeathMark) {
    struct Case {
        Target target;
        bool dead;
        Answers free, combat, deadState;
    };
    // In these rows exit is the opposite of enter for each condition. A destroyed target answers
    // like no target, and the death mark wins over the target: with a live monster and a dead
    // player, combat refuses entry and asks to leave.
    const Case cases[] = {
        {Target::None, false, {true, false}, {false, true}, {false, true}},
        {Target::Live, false, {false, true}, {true, false}, {false, true}},
        {Target::Destroyed, false, {true, false}, {false, true}, {false, true}},
        {Target::None, true, {false, true}, {false, true}, {true, false}},
        {Target::Live, true, {false, true}, {false, true}, {true, false}},
    };
    for (const Case& c : cases) {
        // Gives each row its own number: a live target with a dead player is 1 * 2 + 1 = 3, a
        // destroyed one with a living player is 4.
        SCOPED_TRACE(static_cast<int>(c.target) * 2 + c.dead);
        // A new rig for each row keeps targets and death marks from carrying over.
        PlayerRig rig;
        rig.runtime.StepFrame();
        if (c.target != Target::None) {
            Core::AI::BASE::Monster& monster = rig.SpawnMonster();
            rig.fsm->CurrentTarget = &monster;
            if (c.target == Target::Destroyed) {
                rig.runtime.Destroy(monster.GetObject());
                rig.runtime.StepFrame();
            }
        }
        rig.body->isDead = c.dead;
        ExpectAnswers(*rig.freeCondition, *rig.fsm, c.free);
        ExpectAnswers(*rig.combatCondition, *rig.fsm, c.combat);
        ExpectAnswers(*rig.deadCondition, *rig.fsm, c.deadState);
    }
}

TEST(PlayerConditions, IdleAndMoveCompareTheSpeedWithZeroSoNaNPassesNeither) {
    struct Case {
        float speed;
        Answers idle, move;
    };
    // Idle enters at a speed of zero or less and move above zero, so negative zero and -1 are idle
    // while the smallest positive float already counts as moving. Each exit is a comparison of its
    // own rather than the negated enter: NaN fails every ordered comparison, which makes all four
    // answers false.
    const Case cases[] = {
        {0.0f, {true, false}, {false, true}},
        {-0.0f, {true, false}, {false, true}},
        {std::numeric_limits<float>::denorm_min(), {false, true}, {true, false}},
        {-1.0f, {true, false}, {false, true}},
        {std::numeric_limits<float>::quiet_NaN(), {false, false}, {false, false}},
    };
    PlayerRig rig;
    rig.runtime.StepFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        rig.SetSpeed(c.speed);
        ExpectAnswers(*rig.idleCondition, *rig.fsm, c.idle);
        ExpectAnswers(*rig.moveCondition, *rig.fsm, c.move);
    }
}

TEST(PlayerConditions, TheCraftAndGetDamageConditionsNeverLetIn) {
    PlayerRig rig;
    Core::Player::FSM::Condition::CraftCondition craft;
    Core::Player::FSM::Condition::GetDamageCondition getDamage;
    // Exit is false as well, so these conditions are not simply the negation of one another's
    // answer as in the state tables.
    ExpectAnswers(craft, *rig.fsm, {false, false});
    ExpectAnswers(getDamage, *rig.fsm, {false, false});
}

TEST(PlayerConditions, AMissingCompanionIsAnErrorNamingTheField) {
    PlayerRig rig;
    rig.runtime.StepFrame();
    // Removes the component alone and leaves the driver alive, so the driver's own reference is
    // what fails.
    rig.runtime.Destroy(*rig.body);
    rig.runtime.StepFrame();
    try {
        rig.deadCondition->IsEnter(*rig.fsm);
        // Reached when nothing was thrown; an exception of another type is not caught here and
        // fails the test too.
        FAIL() << "no error";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_STREQ(error.what(), "PlayerFsm on 'Player': _playerDefinition was destroyed");
    }
}

TEST(PlayerConditions, TheBasicShotNeedsATargetWithinRangeEqualityIncludedAndNoCooldown) {
    struct Case {
        bool target;
        float distance;
        bool cooldown;
        bool enter;
    };
    // Entry needs a target, a distance of at most 10 and no cooldown together: 10 passes, 10.001
    // does not, and 3 is refused when the spell is cooling down or the target is missing.
    const Case cases[] = {
        {true, 10.0f, false, true},
        {true, 10.001f, false, false},
        {true, 3.0f, true, false},
        {false, 3.0f, false, false},
        // A monster back from its pool reports 25 until its first refresh.
        {true, 25.0f, false, false},
    };
    PlayerRig rig;
    rig.runtime.StepFrame();
    auto spell = Asset<Core::Player::Spell::Spell>("BasicShot");
    spell->attackRange = 10.0f;
    auto condition = Asset<Core::Player::FSM::Condition::BasicShotCondition>("BasicShotCondition");
    testing_support::SetReference(*condition, "basicShot", spell.get());
    Core::AI::BASE::Monster& monster = rig.SpawnMonster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        rig.fsm->CurrentTarget = c.target ? &monster : nullptr;
        // The distance is written straight into the monster and no frame runs in this loop, so it
        // is not refreshed from real positions before the condition reads it.
        monster.distanceToPlayer = c.distance;
        spell->isCooldown = c.cooldown;
        // Exit is expected to be true in every row, whatever the answer on entry.
        ExpectAnswers(*condition, *rig.fsm, {c.enter, true});
    }
}

TEST(PlayerConditions, TheAimedAreaSpellMeasuresFromItsIndicatorToThePlayerHeightIncluded) {
    struct Case {
        glm::vec3 indicator;
        bool enter;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 8.0f}, true},   // exactly at the range
        {{0.0f, 0.0f, 8.01f}, false}, // just beyond it
        {{0.0f, 9.0f, 0.0f}, false},  // over the player's own ground position, but too high
        {{4.0f, 4.0f, 4.0f}, true},   // 6.93 away on all three axes
    };
    PlayerRig rig;
    auto spell = Asset<Core::Player::Spell::AOE>("DescentTears");
    spell->attackRange = 8.0f;
    engine::SceneObject& indicator = rig.runtime.CreateObject("StrikeIndicator");
    // The indicator is assigned by hand, so no cast is needed to create one.
    spell->areaIndicatorClone = &indicator;
    auto condition = Asset<Core::Player::FSM::Condition::DescentTearsCondition>("DescentTearsCondition");
    testing_support::SetReference(*condition, "descentTears", spell.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indicator.z);
        // The rows count on the player standing at the origin. For (4, 4, 4) the distance is the
        // root of 48, about 6.93 and inside 8; the 9 straight up is outside, although its ground
        // distance is zero.
        indicator.GetTransform().SetPosition(c.indicator);
        ExpectAnswers(*condition, *rig.fsm, {c.enter, true});
    }
}

} // namespace
