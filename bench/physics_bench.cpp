// Physics step and ray casts at the sizes a busy level reaches: the frame budget of a phone leaves them a few
// milliseconds at most.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

std::unique_ptr<Runtime> QuietRuntime() {
    Log::SetEcho(false);
    Log::SetCapture(false);
    return std::make_unique<Runtime>();
}

glm::vec3 OnLevel(Runtime& runtime, float height) {
    return {runtime.GetRandom().Range(-50.0f, 50.0f), height, runtime.GetRandom().Range(-50.0f, 50.0f)};
}

void BM_PhysicsStep(benchmark::State& state) {
    auto runtime = QuietRuntime();
    for (int i = 0; i < 500; ++i) {
        SceneObject& pillar = runtime->CreateObject("Pillar");
        pillar.GetTransform().SetPosition(OnLevel(*runtime, 1.0f));
        pillar.AddComponent<CapsuleCollider>();
    }
    std::vector<RigidBody*> shots;
    for (int i = 0; i < 1000; ++i) {
        SceneObject& shot = runtime->CreateObject("Shot");
        shot.GetTransform().SetPosition(OnLevel(*runtime, 1.0f));
        auto& sphere = shot.AddComponent<SphereCollider>();
        sphere.SetRadius(0.3f);
        sphere.SetIsTrigger(true);
        auto& body = shot.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        const float heading = runtime->GetRandom().Range(0.0f, 6.2831853f);
        body.AddForce(glm::vec3(std::cos(heading), 0.0f, std::sin(heading)) * 8.0f,
                      ForceMode::VelocityChange);
        shots.push_back(&body);
    }
    PhysicsSystem& physics = runtime->GetSystem<PhysicsSystem>();
    int steps = 0;
    for (auto _ : state) {
        physics.Step(0.02f);
        physics.DispatchContacts();
        if (++steps % 50 == 0) {
            // Back the way they came, so that they stay among the pillars for as long as the benchmark runs.
            state.PauseTiming();
            for (RigidBody* shot : shots) {
                shot->SetVelocity(-shot->Velocity());
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond);

void BM_RayCasts(benchmark::State& state) {
    auto runtime = QuietRuntime();
    runtime->CreateObject("Ground").AddComponent<PlaneCollider>().SetSize({100, 100});
    for (int i = 0; i < 499; ++i) {
        SceneObject& object = runtime->CreateObject("Thing");
        object.GetTransform().SetPosition(OnLevel(*runtime, 1.0f));
        object.GetTransform().SetEulerAngles({0, runtime->GetRandom().Range(0.0f, 360.0f), 0});
        if (i % 3 == 0) {
            object.AddComponent<BoxCollider>().SetSize({2, 2, 2});
        } else if (i % 3 == 1) {
            object.AddComponent<CapsuleCollider>();
        } else {
            object.AddComponent<SphereCollider>().SetRadius(1.0f);
        }
    }
    // Half straight down, as aiming at the ground does; half level across the field, as sight lines do.
    struct Ray {
        glm::vec3 origin;
        glm::vec3 direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        if (i % 2 == 0) {
            rays.push_back({OnLevel(*runtime, 20.0f), {0, -1, 0}});
        } else {
            const float heading = runtime->GetRandom().Range(0.0f, 6.2831853f);
            rays.push_back({OnLevel(*runtime, 1.0f), {std::cos(heading), 0.0f, std::sin(heading)}});
        }
    }
    PhysicsSystem& physics = runtime->GetSystem<PhysicsSystem>();
    for (int i = 0; i < 100; ++i) {
        physics.Step(0.02f); // a level that has run for a while: its broadphase has settled
    }
    RaycastHit hit;
    for (auto _ : state) {
        int hits = 0;
        for (const Ray& ray : rays) {
            hits += physics.Raycast(ray.origin, ray.direction, hit, 60.0f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RayCasts)->Unit(benchmark::kMillisecond);

} // namespace
