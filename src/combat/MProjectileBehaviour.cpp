/*
 * Supplies the monster projectile's own steps: finding its components, asking the brain for an aim
 * point, and striking. A strike rolls the damage first, then hands the projectile itself to the
 * victim.
 */
#include "src/combat/MProjectileBehaviour.h"

#include "src/combat/IDamageable.h"
#include "src/core/MPooledProjectile.h"
#include "src/core/RequireField.h"
#include "src/monsters/Brain.h"

namespace Others::Projectile {

using CORE::General::RequireField;

void MProjectileBehaviour::GetComponents() {
    Instancetransform = &GetTransform();
    pooledobj = GetComponent<CORE::General::MPooledProjectile>();
    _rigidBody = GetComponent<engine::RigidBody>();
    FindBrain();
}

engine::Handle<engine::Transform> MProjectileBehaviour::LockTarget() {
    return RequireBrain().GethitTarget();
}

void MProjectileBehaviour::OnHitAct(engine::Handle<engine::Transform> target) {
    // Target keeps its aim point, and the struck object needs no body of its own.
    damageInfo = RequireField(mspellcaster, *this, "mspellcaster").DefineDamage(target).Result();
    if (IDamageable* damageable = target.Checked().GetObject().GetComponent<IDamageable>()) {
        damageable->GetHit(*this).Forget();
    }
    // Reached even when the struck object was not damageable, so a one-shot projectile cancels its
    // wait on any strike; other specs leave it running.
    if (spec == Spec::OneShot) {
        RequireField(pooledobj, *this, "pooledobj").CancelWaitForReturnPool();
    }
}

void MProjectileBehaviour::Reflect(engine::TypeBuilder<MProjectileBehaviour>& type) {
    // The member is declared in IMonsterProjectile, so its address has that class's member-pointer
    // type; the cast makes it one of this class.
    type.Field("mspellcaster",
               static_cast<engine::Handle<Core::Combat::IMonsterCaster> MProjectileBehaviour::*>(
                   &MProjectileBehaviour::mspellcaster))
        .Field("pooledobj", &MProjectileBehaviour::pooledobj);
}

} // namespace Others::Projectile
