// Spawning and targeting: one registry change with its re-pick over many live monsters, and a spawn pool
// placing a whole group and showing it a second later.
#include "bench/BenchFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/view/SkinnedMeshRenderer.h"
#include "src/GameTypes.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Brain.h"
#include "src/monsters/MPooledObj.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterBaseData.h"
#include "src/monsters/MonsterObjPool.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using bench::SetField;
using bench::SetReference;

// One registry change (a monster joins or leaves, in turn) and the brain's re-pick over every monster.
void BM_TargetPick(benchmark::State& state) {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    engine::Runtime runtime;
    const bench::Targeting targeting = bench::AddTargeting(runtime, runtime.CreateObject("Player"));
    Brain& brain = *targeting.brain;
    AICaptain& captain = *targeting.captain;
    std::vector<Core::AI::BASE::Monster*> monsters;
    for (int i = 0; i <= state.range(0); ++i) {
        engine::SceneObject& object = runtime.CreateObject("Monster");
        object.SetActive(false);
        Core::AI::BASE::Monster& monster = object.AddComponent<Core::AI::BASE::Monster>();
        monster.isDead = false;
        monster.distanceToPlayer = 5.0f + static_cast<float>((i * 7919) % 1000);
        monsters.push_back(&monster);
    }
    Core::AI::BASE::Monster* extra = monsters.back();
    monsters.pop_back();
    for (Core::AI::BASE::Monster* monster : monsters) {
        captain.AddMonster(monster);
    }
    bool joined = false;
    for (auto _ : state) {
        if (joined) {
            captain.RemoveMonster(extra);
        } else {
            captain.AddMonster(extra);
        }
        joined = !joined;
        benchmark::DoNotOptimize(brain.CurrentTarget());
    }
}
BENCHMARK(BM_TargetPick)->Arg(1000);

// Exposes the fill's placing step, which the pool runs after its initial time.
class WavePool : public CORE::General::MonsterObjPool {
public:
    void Place() { SetupPool(); }
};

// A group of N monster bodies (pool item, skinned body, capsule collider): placing them at their points,
// then the frame in which the pool shows them all.
void BM_SpawnWave(benchmark::State& state) {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    if (engine::TypeRegistry::Instance().Of<WavePool>() == nullptr) {
        engine::TypeRegistry::Instance().Register<WavePool, CORE::General::MonsterObjPool>("WavePool");
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<engine::Runtime>();
        engine::SceneObject& body = runtime->CreateObject("Imp");
        body.SetActive(false);
        body.AddComponent<engine::SkinnedMeshRenderer>();
        body.AddComponent<engine::CapsuleCollider>();
        CORE::General::MPooledObj& item = body.AddComponent<CORE::General::MPooledObj>();
        std::vector<engine::Handle<engine::Transform>> points;
        for (int i = 0; i < state.range(0); ++i) {
            engine::Transform& point = runtime->CreateObject("Spawn Point").GetTransform();
            point.SetPosition({static_cast<float>(i % 10) * 2.0f, 0.0f, static_cast<float>(i / 10) * 2.0f});
            points.emplace_back(&point);
        }
        engine::SceneObject& poolObject = runtime->CreateObject("Imp Pool");
        poolObject.SetActive(false);
        WavePool& pool = poolObject.AddComponent<WavePool>();
        SetField(pool, "initTime", 1000.0f); // the enable step's own fill never comes
        SetReference(pool, "objectToPool", &item);
        SetField(pool, "spawnList", points);
        poolObject.SetActive(true);
        runtime->StepFrame();
        state.ResumeTiming();

        pool.Place();

        state.PauseTiming();
        runtime->StepSeconds(1.0 - 2.0 / 60.0);
        const engine::SceneObject& first = pool.pooledObjects.begin()->second->GetObject();
        state.ResumeTiming();

        while (!first.ActiveSelf()) {
            runtime->StepFrame();
        }

        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnWave)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
