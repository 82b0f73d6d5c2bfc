#pragma once
// The pool item on every monster: the pool protocol's item side, with the monster's corpse wait in game
// time. After its dead state starts the wait, the monster lies lifeTime seconds, then goes back to its
// spawn pool hidden and at its resting pose.
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Task.h"
#include "src/core/PooledItem.h"

namespace CORE::General {

class MonsterObjPool;

class MPooledObj : public PooledItem<MPooledObj, MonsterObjPool> {
public:
    // Waits lifeTime seconds of game time (the corpse time), then returns the monster to its pool. Never
    // synchronous, even at 0: the dead state that starts it has finished before the monster goes.
    engine::Task<> ReturnToPoolWithDelay();

    // The real-time outing of the shared item protocol; monsters never use it, their pools activate them.
    void Release();

    static void Reflect(engine::TypeBuilder<MPooledObj>& type);
};

} // namespace CORE::General
