#pragma once
// The pool of the ranged monsters' projectiles, shared by every ranged monster (the scene object
// "MBasicProjectile"). A release names the casting monster's caster: the projectile goes under its cast
// point and carries that caster.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/combat/IMonsterCaster.h"
#include "src/core/MPooledProjectile.h"
#include "src/core/PoolBase.h"

namespace CORE::General {

class MonsterProjectilePool : public PoolBase<MonsterProjectilePool, MPooledProjectile> {
public:
    // Every enable adds another poolSize clones. Unlike ObjectPool it stores no identity.
    void OnEnable() override;

    // Hands the top projectile out under the caster's castRoot, for that caster.
    void Release(Core::Combat::IMonsterCaster& spellCaster);

    static void Reflect(engine::TypeBuilder<MonsterProjectilePool>& type);

protected:
    virtual void AddItem();

private:
    friend class PoolBase<MonsterProjectilePool, MPooledProjectile>;
};

} // namespace CORE::General
