// The monster's hit handler: the anger rule at home, the health and the dead mark, the bar, the effect
// under the bone point, and a hit in the very frame the monster first appears.
#include "engine/data/project/AssetDatabase.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "src/combat/IHitInfo.h"
#include "src/monsters/MonsterEventHandler.h"
#include "tests/src/monsters/MonsterWorld.h"

#include <gtest/gtest.h>

namespace {

using Core::AI::BASE::Monster;
using Core::AI::BASE::MonsterEventHandler;
using monstertest::MonsterWorld;
using Others::Projectile::HitType;

// What a projectile hands over: its rolled record and its effect template.
class Strike : public IHitInfo {
public:
    explicit Strike(engine::Runtime& runtime) {
        engine::SceneObject& effect = runtime.CreateObject("HitEffect");
        effect.SetActive(false);
        onhitFx = &effect.AddComponent<engine::ParticleEffect>();
    }
    Strike& Rolled(int32_t amount, HitType type = HitType::NORMAL) {
        damageInfo = Others::Projectile::DamageInfo(type, amount, nullptr);
        return *this;
    }
};

class MonsterHit : public ::testing::Test {
protected:
    Monster& SpawnAndSettle() {
        Monster& monster = world.Spawn(world.Floor(0, 0));
        world.runtime.StepFrame();
        return monster;
    }
    static void Hit(Monster& monster, IHitInfo& strike) {
        engine::FireAndForget(monster.GetComponent<MonsterEventHandler>()->GetHit(strike));
    }

    MonsterWorld world;
    Strike strike{world.runtime};
};

TEST_F(MonsterHit, OnlyAHitNearerThanOneFromHomeAngers) {
    Monster& monster = SpawnAndSettle();
    const glm::vec3 home = monster.basePoint();
    const struct {
        float away;
        bool angryBefore;
        bool angryAfter;
    } cases[] = {
        {0.99f, false, true},
        {1.0f, false, false},
        {6.0f, false, false},
        {6.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        monster.GetTransform().SetPosition(home + glm::vec3(c.away, 0, 0));
        monster.isAnger = c.angryBefore;
        Hit(monster, strike.Rolled(1));
        EXPECT_EQ(monster.isAnger, c.angryAfter);
    }
}

TEST_F(MonsterHit, TheAmountComesOffTheHealthAndTheDeadMarkFollowsIt) {
    Monster& monster = SpawnAndSettle();
    Hit(monster, strike.Rolled(12, HitType::CRIT));
    EXPECT_EQ(monster.currenthealth, 88.0f) << "a critical amount is taken like any other";
    EXPECT_EQ(monster.healthbar->fillAmount, 0.88f);
    EXPECT_FALSE(monster.isDead);
    Hit(monster, strike.Rolled(0));
    EXPECT_FALSE(monster.isDead);
    Hit(monster, strike.Rolled(88));
    EXPECT_EQ(monster.currenthealth, 0.0f);
    EXPECT_TRUE(monster.isDead);
    Hit(monster, strike.Rolled(10));
    EXPECT_EQ(monster.currenthealth, -10.0f) << "not bounded below";
    EXPECT_EQ(monster.healthbar->fillAmount, -0.1f);
    EXPECT_TRUE(monster.isDead);
    monster.GetComponent<MonsterEventHandler>()->ApplyTakenDamage(-30);
    EXPECT_FALSE(monster.isDead) << "the mark is recomputed at every hit";
}

TEST_F(MonsterHit, EveryHitPlaysOneMoreEffectAtTheBonePoint) {
    Monster& monster = SpawnAndSettle();
    for (size_t hits = 1; hits <= 3; ++hits) {
        Hit(monster, strike.Rolled(1));
        ASSERT_EQ(monster.bonePoint->ChildCount(), hits);
        const engine::Transform& effect = *monster.bonePoint->GetChild(hits - 1);
        EXPECT_EQ(effect.GetLocalPosition(), glm::vec3(0.0f));
        EXPECT_TRUE(effect.GetObject().GetComponent<engine::ParticleEffect>()->IsPlaying());
    }
}

TEST_F(MonsterHit, AMonsterStruckInTheFrameItFirstAppearsTakesTheHit) {
    // Contacts come in the fixed step, before any first-frame step: the handler must already know its
    // monster from its creation step.
    Monster& monster = world.Spawn(world.Floor(0, 0));
    ASSERT_FALSE(monster.GetComponent<MonsterEventHandler>()->IsStarted());
    Hit(monster, strike.Rolled(30));
    EXPECT_EQ(monster.currenthealth, 70.0f);
    EXPECT_TRUE(monster.isAnger);
    EXPECT_EQ(MonsterWorld::Errors(), "");
}

} // namespace
