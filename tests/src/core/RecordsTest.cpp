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

// The struck object's side of the hit contract, as any game component implements it.
class Victim : public engine::Component, public IDamageable, public Core::Combat::ICombatEntity {
public:
    void ApplyTakenDamage(int32_t) override {}
    engine::Task<> GetHit(IHitInfo&) override { return engine::Task<>::Completed(); }
};

// The body is empty because damageInfo is inherited; being an IHitInfo is what lets a striker be
// passed straight to GetHit.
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

    // A striker writes its record into itself and finds the receiver's interfaces on the struck object.
    engine::Runtime runtime;
    engine::SceneObject& monster = runtime.CreateObject("Monster");
    monster.AddComponent<Victim>();
    Striker& striker = runtime.CreateObject("Bolt").AddComponent<Striker>();
    // Target is built from a transform pointer and must give that same pointer back through Get().
    striker.damageInfo = DamageInfo(HitType::HEAL, 5, &monster.GetTransform());
    EXPECT_EQ(striker.damageInfo.HitType, HitType::HEAL);
    EXPECT_EQ(striker.damageInfo.Amount, 5);
    EXPECT_EQ(striker.damageInfo.Target.Get(), &monster.GetTransform());
    // The component was added as Victim but is looked up by interface, so the caller needs no
    // knowledge of the concrete class.
    IDamageable* damageable = monster.GetComponent<IDamageable>();
    ASSERT_NE(damageable, nullptr);
    EXPECT_TRUE(damageable->GetHit(striker).IsDone());
    EXPECT_NE(monster.GetComponent<Core::Combat::ICombatEntity>(), nullptr);
}

} // namespace
