#pragma once
// A monster's caster as the shared projectile pool and its projectiles reach it: the point its projectiles
// leave from, and the roll of the hit one of them lands. MonsterSpellCaster provides it, so that the core's
// pool names no more of combat than this.
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/task/Task.h"
#include "src/combat/DamageInfo.h"

namespace Core::Combat {

class IMonsterCaster {
public:
    virtual ~IMonsterCaster() = default;

    // The release point: a projectile goes out under it.
    virtual const engine::Handle<engine::Transform>& castRoot() const = 0;
    // One hit on target from the caster's band; complete when it returns.
    virtual engine::Task<Others::Projectile::DamageInfo>
    DefineDamage(engine::Handle<engine::Transform> target) = 0;

protected:
    IMonsterCaster() = default;
    IMonsterCaster(const IMonsterCaster&) = default;
    IMonsterCaster& operator=(const IMonsterCaster&) = default;
};

} // namespace Core::Combat
