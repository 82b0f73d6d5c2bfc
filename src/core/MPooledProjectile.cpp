/*
 * Specialises the pooled item for monster projectiles: a release first hands over the caster, and
 * a separate game-time timer can end the outing early by cancelling the return wait.
 */
#include "src/core/MPooledProjectile.h"

#include "engine/task/Delays.h"
#include "src/combat/IMonsterProjectile.h"
#include "src/core/MonsterProjectilePool.h"

namespace CORE::General {

namespace {
engine::Task<> CancelAfterGameDelay(engine::Handle<MPooledProjectile> self) {
    co_await engine::DelaySeconds(self->lifeTime);
    // The clone may be destroyed while the timer runs, so it is looked up again before the cancel.
    if (MPooledProjectile* item = self.Get()) {
        item->CancelWaitForReturnPool();
    }
}
} // namespace

void MPooledProjectile::Release(Core::Combat::IMonsterCaster& spellCaster) {
    StartRelease(
        [caster = engine::Handle<Core::Combat::IMonsterCaster>(&spellCaster)](MPooledProjectile& item) {
            // Runs before the item is shown, so the projectile's enable steps already see this
            // caster.
            RequireField(item._projectileBehaviour, item, "_projectileBehaviour").mspellcaster = caster;
        });
}

engine::Task<> MPooledProjectile::ReturnToPoolWithDelay() {
    return CancelAfterGameDelay(engine::Handle<MPooledProjectile>(this));
}

void MPooledProjectile::CacheOwnComponents() {
    _projectileBehaviour = GetComponent<Others::Projectile::IMonsterProjectile>();
}

void MPooledProjectile::Reflect(engine::TypeBuilder<MPooledProjectile>& type) {
    ReflectItem(type);
}

} // namespace CORE::General
