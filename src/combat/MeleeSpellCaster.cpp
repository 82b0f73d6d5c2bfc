/*
 * Turns the strike moment of a melee attack animation into one blow on the player. It switches on
 * the hit effect, stores a freshly rolled damage record on the caster, then hands the caster
 * itself to the player's IDamageable.
 */
#include "src/combat/MeleeSpellCaster.h"

#include "engine/core/SceneObject.h"
#include "src/combat/IDamageable.h"
#include "src/core/RequireField.h"
#include "src/monsters/Monster.h"

#include <string>

void MeleeSpellCaster::HitTarget() {
    if (engine::SceneObject* effect = hitFx.Get()) {
        effect->SetActive(true);
    }
    const engine::Handle<engine::Transform> victim = BoundMonster().playerTransform;
    // The record must be in place before GetHit, which is given nothing but this caster. Result
    // can be read at once because DefineDamage never suspends.
    damageInfo = DefineDamage(victim).Result();
    engine::SceneObject& player = victim->GetObject();
    IDamageable* damageable = player.GetComponent<IDamageable>();
    if (damageable == nullptr) {
        throw engine::MissingReferenceError("MeleeSpellCaster on '" + GetObject().GetName() + "': '" +
                                            player.GetName() + "' has nothing that can be struck");
    }
    // Nobody waits for the hit: it is over when GetHit returns.
    damageable->GetHit(*this).Forget();
}

void MeleeSpellCaster::Reflect(engine::TypeBuilder<MeleeSpellCaster>& type) {
    type.Field("onhitFx", &MeleeSpellCaster::onhitFx)
        .Field("afterhitFx", &MeleeSpellCaster::afterhitFx)
        .Field("hitFx", &MeleeSpellCaster::hitFx)
        .Operation("HitTarget", &MeleeSpellCaster::HitTarget);
}
