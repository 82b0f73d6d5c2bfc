#include "src/monsters/MPooledObj.h"

#include "engine/task/Delays.h"
#include "src/monsters/MonsterObjPool.h"

namespace CORE::General {

// The wait is bound to the monster: one destroyed while it lies ends it with a missing-reference error.
engine::Task<> MPooledObj::ReturnToPoolWithDelay() {
    co_await engine::DelaySeconds(lifeTime);
    ReturnToPool();
}

void MPooledObj::Release() {
    StartRelease([](MPooledObj&) {});
}

void MPooledObj::Reflect(engine::TypeBuilder<MPooledObj>& type) {
    ReflectItem(type);
}

} // namespace CORE::General
