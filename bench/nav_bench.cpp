// Navigation mesh building at scene load and the crowd's frame, at the size of the largest level.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavigationStatic.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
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

// ---------------------------------------------------------------- the engine's crowd against a bare dtCrowd

// Walkers on a ring around the middle, each bound for a point a quarter of the way round on the other side
// of the blocks, too far to reach while measured. The warm-up lets the crowd find every path first, so that
// the frames measured are steering and moving alone.
struct Walk {
    glm::vec3 from;
    glm::vec3 to;
};

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 150;
constexpr int kMeasuredFrames = 300;

std::vector<Walk> PlanWalks(int count) {
    std::vector<Walk> walks;
    for (int i = 0; i < count; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float near = 15.0f + static_cast<float>(i % 25);
        const float far = 40.0f - static_cast<float>(i % 25);
        walks.push_back({{std::cos(angle) * near, 0.0f, std::sin(angle) * near},
                         {std::cos(angle + 1.6f) * far, 0.0f, std::sin(angle + 1.6f) * far}});
    }
    return walks;
}

void BM_CrowdEngine(benchmark::State& state) {
    auto runtime = Level();
    NavSystem& nav = runtime->GetSystem<NavSystem>();
    nav.BuildNavMesh();
    for (const Walk& walk : PlanWalks(static_cast<int>(state.range(0)))) {
        SceneObject& walker = runtime->CreateObject("Walker");
        walker.GetTransform().SetPosition(walk.from);
        walker.AddComponent<NavMeshAgent>().SetDestination(walk.to);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        nav.Update(kFrame);
    }
    for (auto _ : state) {
        nav.Update(kFrame);
    }
}
BENCHMARK(BM_CrowdEngine)->Arg(200)->Arg(1000)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

// The same walkers made straight in Detour on the same mesh, with the settings the navigation system gives
// its crowd and agents (the agent's defaults); each frame updates the crowd and reads every position out, as
// the engine must.
class BareCrowd {
public:
    BareCrowd(Runtime& level, const std::vector<Walk>& walks) {
        detail::NavGeometry geometry;
        for (const SceneObject* root : level.ActiveScene().RootObjects()) {
            if (const auto* marker = root->GetComponent<NavigationStatic>()) {
                marker->AppendTriangles(geometry.vertices, geometry.triangles);
                geometry.walkable.resize(geometry.triangles.size() / 3, 1);
                ++geometry.sources;
            }
        }
        mesh_ = detail::BuildNavMeshData(geometry, NavMeshBuildSettings{}, "the bare crowd's level");
        query_->init(mesh_.get(), 2048);
        crowd_->init(static_cast<int>(walks.size()), 0.5f, mesh_.get());
        detail::SetCrowdAvoidance(*crowd_);
        const dtCrowdAgentParams params = detail::CrowdAgentParameters(0.5f, 2.0f, 8.0f, 3.5f);
        filter_.setIncludeFlags(detail::kWalkFlag);
        for (const Walk& walk : walks) {
            glm::vec3 start;
            glm::vec3 end;
            dtPolyRef startPolygon = Nearest(walk.from, start);
            dtPolyRef endPolygon = Nearest(walk.to, end);
            const int index = crowd_->addAgent(&start.x, &params);
            if (startPolygon != 0 && endPolygon != 0 && index >= 0) {
                crowd_->requestMoveTarget(index, endPolygon, &end.x);
            }
        }
        positions_.resize(walks.size());
    }

    void Update() {
        crowd_->update(kFrame, nullptr);
        for (int i = 0; i < crowd_->getAgentCount(); ++i) {
            const float* at = crowd_->getAgent(i)->npos;
            positions_[i] = {at[0], at[1], at[2]};
        }
        benchmark::DoNotOptimize(positions_.data());
    }

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    dtPolyRef Nearest(const glm::vec3& point, glm::vec3& onMesh) const {
        const float reach[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef polygon = 0;
        query_->findNearestPoly(&point.x, reach, &filter_, &polygon, &onMesh.x);
        return polygon;
    }

    detail::NavMeshPtr mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_{dtAllocNavMeshQuery()};
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_{dtAllocCrowd()};
    dtQueryFilter filter_;
    std::vector<glm::vec3> positions_;
};

void BM_CrowdBareDetour(benchmark::State& state) {
    auto level = Level();
    BareCrowd crowd(*level, PlanWalks(static_cast<int>(state.range(0))));
    for (int i = 0; i < kWarmUpFrames; ++i) {
        crowd.Update();
    }
    for (auto _ : state) {
        crowd.Update();
    }
}
BENCHMARK(BM_CrowdBareDetour)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace
