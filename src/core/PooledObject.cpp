/*
 * Thin forwarding to the PooledItem base and the owning pool; the empty callback adds no work to a
 * release.
 */
#include "src/core/PooledObject.h"

#include "src/core/ObjectPool.h"

namespace CORE::General {

void PooledObject::Release() {
    StartRelease([](PooledObject&) {});
}

void PooledObject::PoolRelease(engine::Transform& root) {
    OwnPool().Release(root);
}

void PooledObject::Reflect(engine::TypeBuilder<PooledObject>& type) {
    ReflectItem(type);
}

} // namespace CORE::General
