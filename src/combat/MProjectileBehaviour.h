#pragma once
// The monsters' projectile: it aims at the point on the player that the brain names and rolls its damage
// with the caster of the monster that fired it, which its pool item sets before every activation. It
// strikes whatever of its target tag it touches; one without an IDamageable is rolled for but not hit.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/combat/IMonsterProjectile.h"
#include "src/combat/ProjectileBehaviour.h"

namespace CORE::General {
class MPooledProjectile;
}

namespace Others::Projectile {

class MProjectileBehaviour : public ProjectileBehaviour, public IMonsterProjectile {
public:
    // The brain's point on the player, or none.
    engine::Handle<engine::Transform> LockTarget() override;
    void OnHitAct(engine::Handle<engine::Transform> target) override;

    static void Reflect(engine::TypeBuilder<MProjectileBehaviour>& type);

protected:
    // The own transform, pool item and rigid body and the brain; a monster projectile's hit effects are
    // its own settings.
    void GetComponents() override;

private:
    engine::Handle<CORE::General::MPooledProjectile> pooledobj; // its own pool item
};

} // namespace Others::Projectile
