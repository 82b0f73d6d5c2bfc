#include "src/core/MonsterProjectilePool.h"

namespace CORE::General {

void MonsterProjectilePool::OnEnable() {
    SetupPool();
}

void MonsterProjectilePool::AddItem() {
    PoolBase::AddItem();
}

void MonsterProjectilePool::Release(MonsterSpellCaster& spellCaster) {
    PlaceUnder(RequireField(spellCaster.castRoot(), spellCaster, "castRoot")).Release(spellCaster);
}

void MonsterProjectilePool::Reflect(engine::TypeBuilder<MonsterProjectilePool>& type) {
    ReflectPool(type);
}

} // namespace CORE::General
