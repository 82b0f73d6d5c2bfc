/*
 * Rolls a monster's damage and, for ranged monsters, releases projectiles from a shared pool.
 * Initialize has to run first: it binds the monster, spreads the damage band from its attack power
 * and looks up the pool. Later hits draw from that stored band, while critical chance and rate are
 * read from the monster at the time of the roll.
 */
#include "src/combat/MonsterSpellCaster.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "src/core/MonsterProjectilePool.h"
#include "src/core/RequireField.h"
#include "src/monsters/Monster.h"

#include <string>

namespace {
constexpr const char* kProjectilePoolName = "MBasicProjectile";

namespace Roll = Core::Player::Spell::DamageRoll;
} // namespace

void MonsterSpellCaster::Initialize() {
    // Bound before SetAttackDamage, which reads the attack power through BoundMonster and so needs
    // this handle.
    monster = GetComponent<Core::AI::BASE::Monster>();
    SetAttackDamage();
    if (spec == Spec::Range) {
        engine::SceneObject* holder = engine::Runtime::Current().FindObjectByName(kProjectilePoolName);
        // A missing holder, or one without the component, leaves the handle null and raises
        // nothing here; CastEvilMageProjectile reports it when a shot is attempted.
        monsterObjPool =
            holder != nullptr ? holder->GetComponent<CORE::General::MonsterProjectilePool>() : nullptr;
    }
}

void MonsterSpellCaster::CastEvilMageProjectile() {
    CORE::General::MonsterProjectilePool* pool = monsterObjPool.Get();
    if (pool == nullptr) {
        throw engine::MissingReferenceError("MonsterSpellCaster on '" + GetObject().GetName() +
                                            "': no projectile pool; a ranged caster takes " +
                                            "the MonsterProjectilePool of the active object \"" +
                                            kProjectilePoolName + "\" when it initialises");
    }
    pool->Release(*this);
}

engine::Task<Others::Projectile::DamageInfo>
MonsterSpellCaster::DefineDamage(engine::Handle<engine::Transform> target) {
    const Core::AI::BASE::Monster& attacker = BoundMonster();
    co_return Roll::Roll(damageonHit, attacker.CritChance(), attacker.CritRate(), target);
}

Others::Projectile::HitType MonsterSpellCaster::GetHitType() {
    return Roll::IsCrit(BoundMonster().CritChance()) ? Others::Projectile::HitType::CRIT
                                                     : Others::Projectile::HitType::NORMAL;
}

int32_t MonsterSpellCaster::GetExactDamageOnHit(Others::Projectile::HitType hittype) {
    return Roll::ExactDamageOnHit(damageonHit, hittype, BoundMonster().CritRate());
}

Core::AI::BASE::Monster& MonsterSpellCaster::BoundMonster() const {
    return CORE::General::RequireField(monster, *this, "monster");
}

void MonsterSpellCaster::SetAttackDamage() {
    // Only Initialize calls this, so a later change of the monster's attack power does not move
    // the band.
    damageonHit = Roll::Spread(BoundMonster().PhysicalAttackPower());
}

void MonsterSpellCaster::Reflect(engine::TypeBuilder<MonsterSpellCaster>& type) {
    type.Field("spec", &MonsterSpellCaster::spec)
        .Field("castRoot", &MonsterSpellCaster::castRoot_)
        .Operation("CastEvilMageProjectile", &MonsterSpellCaster::CastEvilMageProjectile);
}
