#include "src/monsters/MPooledObj.h"

#include "engine/task/Delays.h"
#include "src/monsters/MonsterObjPool.h"

namespace CORE::General {

namespace {
// The handle ends the wait with a missing-reference error, rather than touching freed memory, should the
// monster be destroyed while it lies.
engine::Task<> ReturnAfterCorpseTime(engine::Handle<MPooledObj> self) {
    co_await engine::DelaySeconds(self->lifeTime);
    self->ReturnToPool();
}
} // namespace

engine::Task<> MPooledObj::ReturnToPoolWithDelay() {
    return ReturnAfterCorpseTime(engine::Handle<MPooledObj>(this));
}

void MPooledObj::Release() {
    StartRelease([](MPooledObj&) {});
}

void MPooledObj::Reflect(engine::TypeBuilder<MPooledObj>& type) {
    ReflectItem(type);
}

} // namespace CORE::General
