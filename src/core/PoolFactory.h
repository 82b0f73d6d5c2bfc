#pragma once
// A single-instance holder of the player's basic-shot pool; nothing reads it.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/ObjectPool.h"
#include "src/core/Singleton.h"

class PoolFactory : public CORE::General::Singleton<PoolFactory> {
public:
    engine::Handle<CORE::General::ObjectPool> basicshotPool;

    static void Reflect(engine::TypeBuilder<PoolFactory>& type) {
        type.Field("basicshotPool", &PoolFactory::basicshotPool);
    }
};
