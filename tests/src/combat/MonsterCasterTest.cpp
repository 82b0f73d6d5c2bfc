// The monsters' casters: the band spread once from the monster's attack power, the melee strike that lands
// whatever the distance or the player's state, and the ranged release from the shared projectile pool.
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/view/SkinnedMeshRenderer.h"
#include "src/combat/IDamageable.h"
#include "src/combat/MProjectileBehaviour.h"
#include "src/combat/MeleeSpellCaster.h"
#include "src/combat/MonsterSpellCaster.h"
#include "src/core/MPooledProjectile.h"
#include "src/core/MonsterProjectilePool.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "tests/src/core/SerializedFields.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Core::AI::BASE::Monster;
using Core::AI::BASE::MonsterBaseData;
using Others::Projectile::DamageInfo;
using Others::Projectile::HitType;

// Stands in for the player's hit handler: it keeps every hit it was given and whether it counted as dead.
class HitRecorder : public engine::Component, public IDamageable {
public:
    void ApplyTakenDamage(int32_t damage) override { health -= damage; }
    engine::Task<> GetHit(IHitInfo& hitInfo) override {
        hits.push_back(hitInfo.damageInfo);
        strikers.push_back(&hitInfo);
        ApplyTakenDamage(hitInfo.damageInfo.Amount);
        co_return;
    }
    int32_t health = 10;
    std::vector<DamageInfo> hits;
    std::vector<IHitInfo*> strikers;
};

class MonsterCasterScene : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestType<HitRecorder, engine::Component>("HitRecorder");
        engine::SceneObject& playerObject = runtime.CreateObject("Player");
        player = &playerObject.AddComponent<HitRecorder>();
    }

    // A monster defined from a record with this attack power and no critical chance; its object stays
    // inactive, so that only the test calls its caster.
    template <typename TCaster>
    TCaster& MakeMonster(float attackPower, MonsterSpellCaster::Spec spec) {
        engine::SceneObject& object = runtime.CreateObject("Imp");
        object.SetActive(false);
        Monster& monster = object.AddComponent<Monster>();
        monster.skinnedMesh = &object.AddComponent<engine::SkinnedMeshRenderer>();
        monster.healthbar = &object.AddComponent<engine::Image>();
        monster.TmpName = &object.AddComponent<engine::Text>();
        monster.TmpLevel = &object.AddComponent<engine::Text>();
        monster.playerTransform = &player->GetTransform();
        monster.Define(Record(attackPower));
        TCaster& caster = object.AddComponent<TCaster>();
        testing_support::SetValue(caster, "spec", spec);
        engine::Transform& hand = runtime.CreateObject("Hand", &object.GetTransform()).GetTransform();
        hand.SetLocalPosition({0, 1, 0});
        testing_support::SetReference(caster, "castRoot", &hand);
        caster.Initialize();
        return caster;
    }

    MonsterBaseData& Record(float attackPower) {
        MonsterBaseData& record = engine::AssetDatabase::Current().CreateInstance<MonsterBaseData>();
        record.stats.Strength.ExactValue = attackPower;
        record.stats.Vitality.ExactValue = 50.0f;
        return record;
    }

    // The amounts of many rolls, lowest and highest.
    static std::pair<int32_t, int32_t> RolledRange(MonsterSpellCaster& caster) {
        std::pair<int32_t, int32_t> range{INT32_MAX, INT32_MIN};
        for (int i = 0; i < 400; ++i) {
            const DamageInfo hit = caster.DefineDamage(nullptr).Result();
            EXPECT_EQ(hit.HitType, HitType::NORMAL);
            range = {std::min(range.first, hit.Amount), std::max(range.second, hit.Amount)};
        }
        return range;
    }

    engine::Runtime runtime;
    HitRecorder* player = nullptr;
};

// The strike tests neither distance nor death: an animation moment that comes after the player walked
// away, or after it died, still lands in full.
TEST_F(MonsterCasterScene, AMeleeStrikeLandsOutOfRangeAndOnADeadPlayer) {
    MeleeSpellCaster& caster = MakeMonster<MeleeSpellCaster>(19.05f, MonsterSpellCaster::Spec::Melee);
    engine::SceneObject& sparks = runtime.CreateObject("Sparks");
    sparks.SetActive(false);
    caster.hitFx = &sparks;
    player->GetTransform().SetPosition({100, 0, 100});

    caster.HitTarget();
    player->health = -5; // dead already
    caster.HitTarget();

    ASSERT_EQ(player->hits.size(), 2u);
    EXPECT_TRUE(sparks.ActiveSelf());
    for (const DamageInfo& hit : player->hits) {
        EXPECT_EQ(hit.Target, &player->GetTransform());
        EXPECT_GE(hit.Amount, 17);
        EXPECT_LT(hit.Amount, 20);
    }
    EXPECT_EQ(player->strikers[1], static_cast<IHitInfo*>(&caster)) << "the caster is the hit information";
    EXPECT_EQ(caster.damageInfo.Amount, player->hits.back().Amount) << "it keeps the latest strike";
    EXPECT_EQ(player->health, -5 - player->hits.back().Amount);
}

// Two ranged monsters firing in the same frame take two projectiles from the one shared pool, each
// carrying the caster that fired it, and each caster rolls from its own band.
TEST_F(MonsterCasterScene, TwoRangedCastersShareThePoolAndEachRollsWithItsOwnBand) {
    engine::SceneObject& bolt = runtime.CreateObject("Evil Bolt");
    bolt.SetActive(false);
    bolt.AddComponent<Others::Projectile::MProjectileBehaviour>();
    CORE::General::MPooledProjectile& item = bolt.AddComponent<CORE::General::MPooledProjectile>();
    item.lifeTime = 5.0f;
    engine::SceneObject& poolObject = runtime.CreateObject("MBasicProjectile");
    poolObject.SetActive(false);
    auto& pool = poolObject.AddComponent<CORE::General::MonsterProjectilePool>();
    testing_support::SetValue(pool, "poolSize", 1u);
    testing_support::SetReference(pool, "objectToPool", &item);
    poolObject.SetActive(true);

    MonsterSpellCaster& weak = MakeMonster<MonsterSpellCaster>(5.5f, MonsterSpellCaster::Spec::Range);
    MonsterSpellCaster& strong = MakeMonster<MonsterSpellCaster>(100.0f, MonsterSpellCaster::Spec::Range);
    weak.CastEvilMageProjectile();
    strong.CastEvilMageProjectile();

    ASSERT_EQ(pool.pooledObjects.size(), 2u) << "the second cast grew the pool by one";
    const auto* weakShot = weak.castRoot()
                               ->Children()
                               .at(0)
                               ->GetObject()
                               .GetComponent<Others::Projectile::MProjectileBehaviour>();
    const auto* strongShot = strong.castRoot()
                                 ->Children()
                                 .at(0)
                                 ->GetObject()
                                 .GetComponent<Others::Projectile::MProjectileBehaviour>();
    ASSERT_NE(weakShot, strongShot);
    EXPECT_EQ(weakShot->mspellcaster, &weak);
    EXPECT_EQ(strongShot->mspellcaster, &strong);
    EXPECT_EQ(RolledRange(weak), std::make_pair(4, 5));
    EXPECT_EQ(RolledRange(strong), std::make_pair(90, 109));
}

// The band is spread once, at the first activation: a monster defined again (its respawn) keeps it.
TEST_F(MonsterCasterScene, ARedefinedMonsterKeepsItsBand) {
    MeleeSpellCaster& caster = MakeMonster<MeleeSpellCaster>(10.0f, MonsterSpellCaster::Spec::Melee);
    caster.GetObject().GetComponent<Monster>()->Define(Record(1000.0f));
    EXPECT_EQ(RolledRange(caster), std::make_pair(9, 10));
}

TEST_F(MonsterCasterScene, ARangedCasterWithoutThePoolObjectNamesItWhenItCasts) {
    MonsterSpellCaster& caster = MakeMonster<MonsterSpellCaster>(10.0f, MonsterSpellCaster::Spec::Range);
    try {
        caster.CastEvilMageProjectile();
        FAIL() << "a cast without a pool must fail";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_NE(std::string(error.what()).find("\"MBasicProjectile\""), std::string::npos) << error.what();
    }
}

} // namespace
