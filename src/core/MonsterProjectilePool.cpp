#include "src/core/MonsterProjectilePool.h"

namespace CORE::General {

namespace {
// Where a projectile leaves from; a caster without a release point is an error naming it. Every caster
// is a component (MonsterSpellCaster), so the message names its type and object.
engine::Transform& ReleasePoint(const Core::Combat::IMonsterCaster& caster) {
    return RequireField(caster.castRoot(), dynamic_cast<const engine::Component&>(caster), "castRoot");
}
} // namespace

void MonsterProjectilePool::OnEnable() {
    SetupPool();
}

void MonsterProjectilePool::AddItem() {
    PoolBase::AddItem();
}

void MonsterProjectilePool::Release(Core::Combat::IMonsterCaster& spellCaster) {
    PlaceUnder(ReleasePoint(spellCaster)).Release(spellCaster);
}

void MonsterProjectilePool::Reflect(engine::TypeBuilder<MonsterProjectilePool>& type) {
    ReflectPool(type);
}

} // namespace CORE::General
