#pragma once
// The monsters' projectile: it carries the caster of the monster that fired it, which its pool item sets
// before every activation so that the projectile rolls its damage with that caster.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/TypeRegistry.h"
#include "src/combat/MonsterSpellCaster.h"

namespace CORE::General {
class MPooledProjectile;
}

namespace Others::Projectile {

class MProjectileBehaviour : public engine::Component {
public:
    engine::Handle<MonsterSpellCaster> mspellcaster;

    static void Reflect(engine::TypeBuilder<MProjectileBehaviour>& type) {
        type.Field("mspellcaster", &MProjectileBehaviour::mspellcaster)
            .Field("pooledobj", &MProjectileBehaviour::pooledobj);
    }

private:
    engine::Handle<CORE::General::MPooledProjectile> pooledobj; // its own pool item
};

} // namespace Others::Projectile
