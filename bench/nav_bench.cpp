// Navigation mesh building at scene load and the crowd's frame, at the size of the largest level.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavigationStatic.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// A 100 by 100 m field with 50 blocks too tall to climb, scattered but never on the middle.
std::unique_ptr<Runtime> Level() {
    Log::SetEcho(false);
    Log::SetCapture(false);
    auto runtime = std::make_unique<Runtime>();
    runtime->CreateObject("Field").AddComponent<NavigationStatic>().SetPlane({0, 0, 0}, {100, 0, 100});
    for (int i = 0; i < 50; ++i) {
        auto& block = runtime->CreateObject("Block").AddComponent<NavigationStatic>();
        glm::vec3 at{runtime->GetRandom().Range(-45.0f, 45.0f), 1.0f,
                     runtime->GetRandom().Range(-45.0f, 45.0f)};
        if (std::fabs(at.x) < 8.0f && std::fabs(at.z) < 8.0f) {
            at.x += 16.0f;
        }
        block.GetTransform().SetPosition(at);
        block.GetTransform().SetEulerAngles({0, runtime->GetRandom().Range(0.0f, 90.0f), 0});
        block.SetBox({0, 0, 0},
                     {runtime->GetRandom().Range(1.0f, 5.0f), 2.0f, runtime->GetRandom().Range(1.0f, 5.0f)});
    }
    return runtime;
}

void BM_NavMeshBuild(benchmark::State& state) {
    auto runtime = Level();
    NavSystem& nav = runtime->GetSystem<NavSystem>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.BuildNavMesh());
    }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate(benchmark::State& state) {
    auto runtime = Level();
    NavSystem& nav = runtime->GetSystem<NavSystem>();
    nav.BuildNavMesh();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        SceneObject& monster = runtime->CreateObject("Monster");
        const float angle = i * 0.0314159f;
        monster.GetTransform().SetPosition(
            {std::cos(angle) * (20.0f + i % 20), 0, std::sin(angle) * (20.0f + i % 20)});
        auto& agent = monster.AddComponent<NavMeshAgent>();
        agent.SetStoppingDistance(1.5f);
        agents.push_back(&agent);
    }
    // The chased point circles the middle; every monster is told where it is every frame, as a chase does.
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) * (1.0f / 60.0f);
        const glm::vec3 quarry{std::cos(t * 0.15f) * 12.0f, 0.0f, std::sin(t * 0.15f) * 12.0f};
        for (NavMeshAgent* agent : agents) {
            agent->SetDestination(quarry);
        }
        nav.Update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMillisecond);

} // namespace
