#pragma once
// What the gameplay scene answers a player spell's hit with: a floating damage number from the normal or
// the critical pool, placed at the struck object, and a camera shake. Scene data binds the operations as
// responses of the spells' on-hit listeners; no code calls them.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/view/ImpulseSource.h"
#include "src/combat/DamageInfo.h"
#include "src/core/ObjectPool.h"

#include <cstdint>

class AfterEffects : public engine::Component {
public:
    // The amount of the latest hit given to SpawnDamageText, which the number shown for it reads; 0 until
    // then. Not saved.
    int32_t latestDamage = 0;

    // Stores the amount, then releases a number under the struck object: from the critical pool for every
    // hit that is not NORMAL. The number's enable step runs inside this call and reads latestDamage.
    void SpawnDamageText(Others::Projectile::DamageInfo damageInfo);
    // Fires the impulse source's default impulse; the record is not read.
    void CameraShake(Others::Projectile::DamageInfo damageInfo);
    // Changes nothing; scene data may bind it to the player's hits.
    void GetHitPlayer(Others::Projectile::DamageInfo damageInfo);

    static void Reflect(engine::TypeBuilder<AfterEffects>& type);

private:
    engine::Handle<CORE::General::ObjectPool> normaldamagePool;
    engine::Handle<CORE::General::ObjectPool> critdamagePool;
    engine::Handle<engine::ImpulseSource> impulseSource;
};
