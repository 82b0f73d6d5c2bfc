// One frame of many monsters on a navigation mesh, the shipped goblin with the shipped states: a quarter
// idle at home, a quarter chasing the player, a quarter fighting and a quarter walking home, the crowd
// steering all of them around each other.
#include "bench/BenchFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavigationStatic.h"
#include "engine/view/Camera.h"
#include "src/GameTypes.h"
#include "src/core/GeneralFunctions.h"
#include "src/player/PlayerDefinition.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MonsterFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(false);
    game::RegisterGameTypes();
    engine::Runtime runtime;
    engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
    runtime.CreateObject("Floor").AddComponent<engine::NavigationStatic>().SetPlane({0, 0, 0}, {240, 0, 240});
    runtime.GetSystem<engine::NavSystem>().BuildNavMesh();
    runtime.CreateObject("UI Camera").SetTag("UICamera");
    runtime.FindObjectByName("UI Camera")->AddComponent<engine::Camera>();
    runtime.CreateObject("GeneralFunctions").AddComponent<CORE::General::GeneralFunctions>();

    engine::SceneObject& player = runtime.CreateObject("Player");
    auto& definition = player.AddComponent<Core::Player::PlayerDefinition>();
    definition.bonePoint = &runtime.CreateObject("BonePoint", &player.GetTransform()).GetTransform();
    bench::AddTargeting(runtime, player);
    // Rings 20 to 100 m out around the player.
    const bench::MonsterRings monsters(runtime, static_cast<int>(state.range(0)), {0, 0, 0}, 20.0f, 100.0f);

    for (auto _ : state) {
        runtime.StepFrame();
    }
    monsters.ReportStates(state);
}
BENCHMARK(BM_MonsterFrame)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
