#include "engine/core/Runtime.h"
#include "src/combat/AimSpellVariables.h"
#include "src/combat/DamageInfo.h"
#include "src/combat/ICombatEntity.h"
#include "src/combat/IDamageable.h"
#include "src/combat/IHitInfo.h"
#include "src/monsters/MonsterDeadInfo.h"

#include <gtest/gtest.h>

namespace {

using Others::Projectile::DamageInfo;
using Others::Projectile::HitType;

// The smallest victim: the striker's record is read during the call.
class Victim : public engine::Component, public IDamageable, public Core::Combat::ICombatEntity {
public:
    void ApplyTakenDamage(int32_t damage) override { health -= damage; }
    engine::Task<> GetHit(IHitInfo& hitInfo) override {
        ApplyTakenDamage(hitInfo.damageInfo.Amount);
        return engine::Task<>::Completed();
    }
    int32_t health = 20;
};

class Striker : public engine::Component, public IHitInfo {};

TEST(Records, DefaultsConstructorsAndTheHitContract) {
    const DamageInfo none;
    EXPECT_EQ(none.HitType, HitType::NORMAL);
    EXPECT_EQ(none.Amount, 0);
    EXPECT_TRUE(none.Target.IsEmpty());

    const Core::Player::Spell::AimSpellVariables aim(3.0f, 1.0f);
    EXPECT_EQ(aim.AttackRange, 3.0f);
    EXPECT_EQ(aim.AttackRadius, 1.0f);

    const MonsterDeadInfo dead(0, glm::vec3(0.0f));
    EXPECT_EQ(dead.exp, 0);
    EXPECT_EQ(dead.position, glm::vec3(0.0f));

    // A heal-typed record still takes its amount off: the victim reads only the amount.
    engine::Runtime runtime;
    engine::SceneObject& monster = runtime.CreateObject("Monster");
    monster.AddComponent<Victim>();
    Striker& striker = runtime.CreateObject("Bolt").AddComponent<Striker>();
    striker.damageInfo = DamageInfo(HitType::HEAL, 5, &monster.GetTransform());
    IDamageable* damageable = monster.GetComponent<IDamageable>();
    ASSERT_NE(damageable, nullptr);
    EXPECT_TRUE(damageable->GetHit(striker).IsDone());
    EXPECT_EQ(monster.GetComponent<Victim>()->health, 15);
    EXPECT_EQ(striker.damageInfo.Target.Get(), &monster.GetTransform());
    EXPECT_NE(monster.GetComponent<Core::Combat::ICombatEntity>(), nullptr);
}

} // namespace
