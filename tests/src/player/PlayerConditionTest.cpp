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

Answers Ask(PlayerCondition& condition, PlayerFsm& fsm) {
    return {condition.IsEnter(fsm), condition.IsExit(fsm)};
}

void ExpectAnswers(PlayerCondition& condition, PlayerFsm& fsm, Answers expected) {
    SCOPED_TRACE(condition.GetName());
    const Answers answers = Ask(condition, fsm);
    EXPECT_EQ(answers.enter, expected.enter);
    EXPECT_EQ(answers.exit, expected.exit);
}

enum class Target { None, Live, Destroyed };

TEST(PlayerConditions, SuperStateConditionsFollowTheTargetAndTheDeathMark) {
    struct Case {
        Target target;
        bool dead;
        Answers free, combat, deadState;
    };
    const Case cases[] = {
        {Target::None, false, {true, false}, {false, true}, {false, true}},
        {Target::Live, false, {false, true}, {true, false}, {false, true}},
        {Target::Destroyed, false, {true, false}, {false, true}, {false, true}},
        {Target::None, true, {false, true}, {false, true}, {true, false}},
        {Target::Live, true, {false, true}, {false, true}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target) * 2 + c.dead);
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
    ExpectAnswers(craft, *rig.fsm, {false, false});
    ExpectAnswers(getDamage, *rig.fsm, {false, false});
}

TEST(PlayerConditions, AMissingCompanionIsAnErrorNamingTheField) {
    PlayerRig rig;
    rig.runtime.StepFrame();
    rig.runtime.Destroy(*rig.body);
    rig.runtime.StepFrame();
    try {
        rig.deadCondition->IsEnter(*rig.fsm);
        FAIL() << "no error";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_STREQ(error.what(), "PlayerFsm on 'Player': _playerDefinition was destroyed");
    }
}

} // namespace
