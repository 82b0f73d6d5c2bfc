#pragma once
// A monster projectile as its pool item reaches it: before every flight the item hands it the caster of the
// monster that fires it, whose roll its hit uses. MProjectileBehaviour provides it.
#include "engine/core/Handle.h"
#include "src/combat/IMonsterCaster.h"

namespace Others::Projectile {

class IMonsterProjectile {
public:
    virtual ~IMonsterProjectile() = default;

    engine::Handle<Core::Combat::IMonsterCaster> mspellcaster;

protected:
    IMonsterProjectile() = default;
    IMonsterProjectile(const IMonsterProjectile&) = default;
    IMonsterProjectile& operator=(const IMonsterProjectile&) = default;
};

} // namespace Others::Projectile
