/*
 * Fills the stack on enable; a release places the item under root before showing it.
 */
#include "src/core/ObjectPool.h"

namespace CORE::General {

void ObjectPool::OnEnable() {
    ID = GetInstanceID();
    SetupPool();
}

void ObjectPool::Release(engine::Transform& root) {
    PlaceUnder(root).Release();
}

void ObjectPool::Reflect(engine::TypeBuilder<ObjectPool>& type) {
    ReflectPool(type);
}

} // namespace CORE::General
