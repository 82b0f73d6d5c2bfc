#pragma once
// The component on an ObjectPool's template and on each of its clones: the item's side of the pool.
#include "engine/core/Transform.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/PooledItem.h"

namespace CORE::General {

class ObjectPool;

class PooledObject : public PooledItem<PooledObject, ObjectPool> {
public:
    // Shows the item and starts its timed return; nothing to wait on.
    void Release();
    // Asks the pool for its top item, which need not be this one.
    void PoolRelease(engine::Transform& root);

    static void Reflect(engine::TypeBuilder<PooledObject>& type);
};

} // namespace CORE::General
