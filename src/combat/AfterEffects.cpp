/*
 * Answers a hit record with scene feedback. SpawnDamageText leaves the amount in latestDamage and
 * passes the struck target to a pool, while CameraShake fires the impulse source whatever the
 * record holds. Reflect exposes the three handlers as operations and the pools and source as
 * fields.
 */
#include "src/combat/AfterEffects.h"

#include "engine/core/Transform.h"
#include "src/core/RequireField.h"

using CORE::General::RequireField;
using Others::Projectile::DamageInfo;
using Others::Projectile::HitType;

void AfterEffects::SpawnDamageText(DamageInfo damageInfo) {
    latestDamage = damageInfo.Amount;
    const bool normal = damageInfo.HitType == HitType::NORMAL;
    // Only the chosen pool is looked up: a NORMAL hit never touches critdamagePool, and any other
    // type never touches normaldamagePool.
    CORE::General::ObjectPool& pool = normal ? RequireField(normaldamagePool, *this, "normaldamagePool")
                                             : RequireField(critdamagePool, *this, "critdamagePool");
    pool.Release(damageInfo.Target.Checked());
}

void AfterEffects::CameraShake(DamageInfo /*damageInfo*/) {
    RequireField(impulseSource, *this, "impulseSource").GenerateImpulse();
}

void AfterEffects::GetHitPlayer(DamageInfo /*damageInfo*/) {}

void AfterEffects::Reflect(engine::TypeBuilder<AfterEffects>& type) {
    type.Field("normaldamagePool", &AfterEffects::normaldamagePool)
        .Field("critdamagePool", &AfterEffects::critdamagePool)
        .Field("impulseSource", &AfterEffects::impulseSource)
        .Operation("SpawnDamageText", &AfterEffects::SpawnDamageText)
        .Operation("CameraShake", &AfterEffects::CameraShake)
        .Operation("GetHitPlayer", &AfterEffects::GetHitPlayer);
}
