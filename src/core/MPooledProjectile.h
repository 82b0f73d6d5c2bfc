#pragma once
// The component on the monster projectile template and each of its clones: the item side of the monster
// projectile pool, which hands the casting monster's caster to the projectile before showing it.
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Task.h"
#include "src/core/PooledItem.h"

namespace Core::Combat {
class IMonsterCaster;
}
namespace Others::Projectile {
class IMonsterProjectile;
}

namespace CORE::General {

class MonsterProjectilePool;

class MPooledProjectile : public PooledItem<MPooledProjectile, MonsterProjectilePool> {
public:
    // Gives the caster to the projectile, shows it and starts its timed return; nothing to wait on. A
    // template without a monster projectile (MProjectileBehaviour) fails here, into the error log, leaving
    // the item out.
    void Release(Core::Combat::IMonsterCaster& spellCaster);

    // After lifeTime seconds of game time, ends the pending return wait, so that the item comes back
    // through the one return path of its release; an item that is not out stays where it is.
    engine::Task<> ReturnToPoolWithDelay();

    static void Reflect(engine::TypeBuilder<MPooledProjectile>& type);

private:
    friend class PooledItem<MPooledProjectile, MonsterProjectilePool>;
    void CacheOwnComponents();

    engine::Handle<Others::Projectile::IMonsterProjectile> _projectileBehaviour;
};

} // namespace CORE::General
