#pragma once
// What a struck object may ask of whatever struck it: the record of the hit, and the effect to play on
// the victim. The striker writes a freshly rolled record into damageInfo, then calls the victim's GetHit
// with itself; the victim reads it during that call. Strikers (projectiles, the area effect, the melee
// caster) derive from it, and those that author the effects list them among their own settings.
#include "engine/core/Handle.h"
#include "engine/fx/ParticleEffect.h"
#include "src/combat/DamageInfo.h"

class IHitInfo {
public:
    virtual ~IHitInfo() = default;

    Others::Projectile::DamageInfo damageInfo;
    engine::Handle<engine::ParticleEffect> onhitFx;    // cloned under the victim's bone point and played
    engine::Handle<engine::ParticleEffect> afterhitFx; // carried; no victim plays it

protected:
    IHitInfo() = default;
    IHitInfo(const IHitInfo&) = default;
    IHitInfo& operator=(const IHitInfo&) = default;
};
