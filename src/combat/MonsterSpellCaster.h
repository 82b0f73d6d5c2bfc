#pragma once
// The caster every monster carries: it turns the attack animation into damage on the player. It holds the
// monster's damage band and, for a ranged monster, the shared monster projectile pool, from which
// CastEvilMageProjectile fires one projectile. It never decides when to attack.
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Task.h"
#include "src/combat/DamageInfo.h"
#include "src/combat/DamageRoll.h"
#include "src/combat/IMonsterCaster.h"

#include <cstdint>

namespace Core::AI::BASE {
class Monster;
}
namespace CORE::General {
class MonsterProjectilePool;
}

class MonsterSpellCaster : public engine::Component, public Core::Combat::IMonsterCaster {
public:
    enum class Spec : int32_t { Melee = 0, Range = 1 };
    friend constexpr engine::EnumRange<Spec> EnumRangeOf(Spec) { return {Spec::Melee, Spec::Range}; }

    // The release point, read by the monster projectile pool.
    const engine::Handle<engine::Transform>& castRoot() const override { return castRoot_; }

    // Once per monster object, at its first activation, after it applied its data: binds the monster on
    // this object, spreads its band from its attack power and, when ranged, finds the shared pool on the
    // object named "MBasicProjectile". Respawns keep all three.
    void Initialize();

    // Bound to the ranged attack's animation moment: one projectile from the shared pool, for this caster.
    void CastEvilMageProjectile();

    // One hit on target from the band: the critical draw, then the amount. Complete when it returns, and
    // it raises no notification.
    engine::Task<Others::Projectile::DamageInfo>
    DefineDamage(engine::Handle<engine::Transform> target) override;
    Others::Projectile::HitType GetHitType();
    int32_t GetExactDamageOnHit(Others::Projectile::HitType hittype);

    static void Reflect(engine::TypeBuilder<MonsterSpellCaster>& type);

protected:
    Core::AI::BASE::Monster& BoundMonster() const;

    engine::Handle<Core::AI::BASE::Monster> monster;

private:
    void SetAttackDamage();

    Spec spec = Spec::Melee;
    engine::Handle<engine::Transform> castRoot_;
    Core::Player::Spell::Damage damageonHit;
    engine::Handle<CORE::General::MonsterProjectilePool> monsterObjPool; // Range only
};
