// The game framework's hot paths: raising a notification to many listeners, and a pool item's round trip
// (release under a root, then the early return of a one-shot hit).
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/GameTypes.h"
#include "src/core/GameEvent.h"
#include "src/core/GameEventListener.h"
#include "src/core/ObjectPool.h"
#include "src/core/PooledObject.h"

#include <benchmark/benchmark.h>

namespace {

// Times two paths of the game framework outside the frame loop: neither case steps the runtime.
// Both add their components to inactive objects, and the listeners and the pool are activated only
// once their fields are set; the Bolt template stays inactive as it is set up. The event case
// counts each listener call as an item, so one raise to 100 listeners adds 100. The pool case
// takes an item out and sends it back in each pass.
void BM_RaiseGameEvent(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    GameEvent event;
    int64_t calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject& object = runtime.CreateObject("Listener");
        object.SetActive(false);
        GameEventListener& listener = object.AddComponent<GameEventListener>();
        listener.Event = &event;
        listener.Response.AddListener([&calls] { ++calls; });
        object.SetActive(true);
    }
    for (auto _ : state) {
        event.Raise();
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_RaiseGameEvent)->Arg(100);

void BM_PoolRoundTrip(benchmark::State& state) {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    engine::Runtime runtime;
    engine::SceneObject& bolt = runtime.CreateObject("Bolt");
    bolt.SetActive(false);
    CORE::General::PooledObject& templateItem = bolt.AddComponent<CORE::General::PooledObject>();
    templateItem.lifeTime = 5.0f;
    engine::SceneObject& poolObject = runtime.CreateObject("Pool");
    poolObject.SetActive(false);
    CORE::General::ObjectPool& pool = poolObject.AddComponent<CORE::General::ObjectPool>();
    const engine::TypeInfo& type = *engine::TypeRegistry::Instance().Of<CORE::General::ObjectPool>();
    *static_cast<uint32_t*>(type.FindField("poolSize")->address(&pool)) = 8;
    // The pool's size and template are set through reflection, so both names must match the fields
    // the type registers.
    const engine::FieldInfo& objectToPool = *type.FindField("objectToPool");
    objectToPool.reference.set(objectToPool.address(&pool), &templateItem);
    poolObject.SetActive(true);
    engine::Transform& root = runtime.CreateObject("Hand").GetTransform();
    for (auto _ : state) {
        pool.Release(root);
        // The item is looked up as Hand's first child, so each pass relies on Release having put
        // it there.
        root.GetChild(0)->GetObject().GetComponent<CORE::General::PooledObject>()->CancelWaitForReturnPool();
    }
}
BENCHMARK(BM_PoolRoundTrip);

} // namespace
