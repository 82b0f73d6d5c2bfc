#pragma once
// A pool of ready-made clones of one template object (the player's projectiles, the damage numbers): it
// lends them out under a transform that the caller names, and they come back by themselves.
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/PoolBase.h"
#include "src/core/PooledObject.h"

namespace CORE::General {

class ObjectPool : public PoolBase<ObjectPool, PooledObject> {
public:
    // Every enable stores the pool's identity and adds another poolSize clones.
    void OnEnable() override;

    // Hands the top item out under root, shows it and starts its return wait, all before returning.
    void Release(engine::Transform& root);

    static void Reflect(engine::TypeBuilder<ObjectPool>& type);
};

} // namespace CORE::General
