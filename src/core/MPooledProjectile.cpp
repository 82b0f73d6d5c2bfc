#include "src/core/MPooledProjectile.h"

#include "engine/task/Delays.h"
#include "src/combat/MProjectileBehaviour.h"
#include "src/combat/MonsterSpellCaster.h"
#include "src/core/MonsterProjectilePool.h"

namespace CORE::General {

namespace {
engine::Task<> CancelAfterGameDelay(engine::Handle<MPooledProjectile> self) {
    co_await engine::DelaySeconds(self->lifeTime);
    if (MPooledProjectile* item = self.Get()) {
        item->CancelWaitForReturnPool();
    }
}
} // namespace

void MPooledProjectile::Release(MonsterSpellCaster& spellCaster) {
    StartRelease([caster = engine::Handle<MonsterSpellCaster>(&spellCaster)](MPooledProjectile& item) {
        RequireField(item._projectileBehaviour, item, "_projectileBehaviour").mspellcaster = caster;
    });
}

engine::Task<> MPooledProjectile::ReturnToPoolWithDelay() {
    return CancelAfterGameDelay(engine::Handle<MPooledProjectile>(this));
}

void MPooledProjectile::CacheOwnComponents() {
    _projectileBehaviour = GetComponent<Others::Projectile::MProjectileBehaviour>();
}

void MPooledProjectile::Reflect(engine::TypeBuilder<MPooledProjectile>& type) {
    ReflectItem(type);
}

} // namespace CORE::General
