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
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace engine;

namespace {

// The log settings are static and come before the runtime is made, so they already hold for
// whatever its constructor logs.
std::unique_ptr<Runtime> QuietRuntime() {
    Log::SetEcho(false);
    Log::SetCapture(false);
    return std::make_unique<Runtime>();
}

// A uniform point on the 100 by 100 m square at the given height. It draws from the runtime's own
// generator, so adding or reordering calls moves everything placed afterwards.
glm::vec3 OnLevel(Runtime& runtime, float height) {
    return {runtime.GetRandom().Range(-50.0f, 50.0f), height, runtime.GetRandom().Range(-50.0f, 50.0f)};
}

// Times one step together with the handing out of its contacts, for 1000 trigger shots flying
// among 500 pillars that have no rigid body.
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
        // A velocity change disregards mass: the unit heading times 8 gives each shot 8 m/s.
        body.AddForce(glm::vec3(std::cos(heading), 0.0f, std::sin(heading)) * 8.0f,
                      ForceMode::VelocityChange);
        shots.push_back(&body);
    }
    PhysicsSystem& physics = runtime->GetSystem<PhysicsSystem>();
    int steps = 0;
    for (auto _ : state) {
        physics.Step(0.02f);
        physics.DispatchContacts();
        // Fifty steps of 0.02 s make one second, so a shot flies 8 m out and then the same 8 m
        // back. The turn is untimed because it is not part of a step.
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

// Each iteration casts all 1000 rays, so a reading of 1 ms means 1 microsecond a ray.
void BM_RayCasts(benchmark::State& state) {
    auto runtime = QuietRuntime();
    runtime->CreateObject("Ground").AddComponent<PlaneCollider>().SetSize({100, 100});
    // With the ground this makes 500 colliders: 167 boxes, 166 capsules and 166 spheres, turned
    // about the vertical axis only.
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
            // From a height of 20 the ground is well within the 60 m limit of the cast.
            rays.push_back({OnLevel(*runtime, 20.0f), {0, -1, 0}});
        } else {
            const float heading = runtime->GetRandom().Range(0.0f, 6.2831853f);
            // Height 1 is also the height of the objects' centres, so a level ray meets them at
            // their middle rather than passing over.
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
        // Using the count keeps the optimizer from dropping the casts.
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RayCasts)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the engine against a bare Bullet world

// One level both paths build body for body: a ground, 500 pillars, and N bodies: half of them shots (trigger
// spheres flying without gravity), a quarter crates resting on the ground and a quarter spell areas
// (kinematic trigger spheres standing among the pillars).
enum class Role { Shot, Crate, Area };

// The velocity is zero except for shots.
struct PlannedBody {
    Role role;
    glm::vec3 position;
    glm::vec3 velocity;
};

// Plain data with no engine or Bullet types, so that both builders can read the same plan.
struct Level {
    std::vector<glm::vec3> pillars;
    std::vector<PlannedBody> bodies;
};

constexpr int kPillars = 500;
constexpr float kShotRadius = 0.3f;
constexpr float kAreaRadius = 2.5f;
// Half an edge, as Bullet's box shape takes it; the engine's collider is given the full edge, 2 *
// 0.5 = 1.
constexpr float kCrateHalf = 0.5f;
constexpr float kStep = 0.02f;
constexpr int kStepsPerLeg = 50; // then the shots turn back, so that they stay among the pillars

// A generator of its own with a fixed seed makes the plan depend on the count alone, so the engine
// and bare Bullet get identical levels from separate calls. The draws must keep their order, or
// the level changes and older timings no longer compare.
Level PlanLevel(int bodies) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-50.0f, 50.0f);
    std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
    Level level;
    for (int i = 0; i < kPillars; ++i) {
        level.pillars.push_back({across(random), 1.0f, across(random)});
    }
    for (int i = 0; i < bodies; ++i) {
        // Out of every four bodies, 0 and 2 are shots, 1 is a crate and 3 an area: 1000 bodies
        // give 500, 250 and 250.
        const Role role = i % 2 == 0 ? Role::Shot : (i % 4 == 1 ? Role::Crate : Role::Area);
        // The ground's top is at height 0, so a crate centred at 0.5 starts out resting on it
        // instead of falling.
        const float height = role == Role::Crate ? kCrateHalf : 1.0f;
        glm::vec3 velocity{0.0f};
        if (role == Role::Shot) {
            const float angle = heading(random);
            velocity = glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 8.0f;
        }
        level.bodies.push_back({role, {across(random), height, across(random)}, velocity});
    }
    return level;
}

// The part that shots and areas share. The caller adds what tells them apart: a velocity for a
// shot, the kinematic flag for an area.
RigidBody& FloatingTrigger(SceneObject& object, float radius) {
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(true);
    auto& body = object.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    return body;
}

void BM_PhysicsEngine(benchmark::State& state) {
    const Level level = PlanLevel(static_cast<int>(state.range(0)));
    auto runtime = QuietRuntime();
    SceneObject& ground = runtime->CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    // One metre thick and centred at -0.5, which puts its top at 0. It reaches 100 m each way,
    // beyond the 50 m of the plan plus the 8 m a shot can stray.
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    for (const glm::vec3& at : level.pillars) {
        SceneObject& pillar = runtime->CreateObject("Pillar");
        pillar.GetTransform().SetPosition(at);
        pillar.AddComponent<CapsuleCollider>();
    }
    std::vector<RigidBody*> shots;
    for (const PlannedBody& planned : level.bodies) {
        SceneObject& object = runtime->CreateObject("Body");
        object.GetTransform().SetPosition(planned.position);
        switch (planned.role) {
        case Role::Shot:
            shots.push_back(&FloatingTrigger(object, kShotRadius));
            shots.back()->SetVelocity(planned.velocity);
            break;
        case Role::Crate:
            object.AddComponent<BoxCollider>().SetSize(glm::vec3(2.0f * kCrateHalf));
            // Left at the body's defaults, unlike the triggers, whose gravity is turned off.
            object.AddComponent<RigidBody>();
            break;
        case Role::Area:
            FloatingTrigger(object, kAreaRadius).SetIsKinematic(true);
            break;
        }
    }
    PhysicsSystem& physics = runtime->GetSystem<PhysicsSystem>();
    int steps = 0;
    for (auto _ : state) {
        physics.Step(kStep);
        physics.DispatchContacts();
        // The same leg as in the bare world, so both benchmarks turn their shots at the same step
        // counts.
        if (++steps % kStepsPerLeg == 0) {
            state.PauseTiming();
            for (RigidBody* shot : shots) {
                shot->SetVelocity(-shot->Velocity());
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PhysicsEngine)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same level made straight in Bullet, with every setting the physics system gives its objects: the
// broadphase groups and masks, per-body gravity, no gyroscopic term, triggers without contact response,
// moving objects kept awake, boxes refreshed only for what moves, the broadphase's look-ahead.
class BareWorld {
public:
    // The shapes are made once and shared by all bodies of a kind. Bullet's capsule height leaves
    // out the round ends: radius 0.5 and height 1 make a pillar 2 m tall, which stands on the
    // ground when centred at 1.
    explicit BareWorld(const Level& level)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          ground_(btVector3(100, 0.5f, 100)), pillar_(0.5f, 1.0f), shot_(kShotRadius), area_(kAreaRadius),
          crate_(btVector3(kCrateHalf, kCrateHalf, kCrateHalf)) {
        world_.setForceUpdateAllAabbs(false);
        broadphase_.m_prediction = 1.0f;
        // Zero for the world, since Add gives each body its own gravity.
        world_.setGravity(btVector3(0, 0, 0));
        // The margin may not exceed the thinnest half extent. Bullet's usual 0.04 is below 0.5 and
        // stays as it is.
        ground_.setMargin(std::min(ground_.getMargin(), 0.5f));
        crate_.setMargin(std::min(crate_.getMargin(), kCrateHalf));
        Add(ground_, {0, -0.5f, 0}, kStatic, 0.0f, false);
        for (const glm::vec3& at : level.pillars) {
            Add(pillar_, at, kStatic, 0.0f, false);
        }
        for (const PlannedBody& planned : level.bodies) {
            switch (planned.role) {
            case Role::Shot:
                shots_.push_back(&Add(shot_, planned.position, kDynamic | kTrigger, 1.0f, false));
                shots_.back()->setLinearVelocity(
                    {planned.velocity.x, planned.velocity.y, planned.velocity.z});
                break;
            case Role::Crate:
                Add(crate_, planned.position, kDynamic, 1.0f, true);
                break;
            case Role::Area:
                // No mass, because a kinematic body is moved by its owner and not by forces.
                Add(area_, planned.position, kKinematic | kTrigger, 0.0f, false);
                break;
            }
        }
    }
    // The world points at its sibling members and at the bodies, so a copy would share them with
    // the original.
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;
    // Members are destroyed in reverse order, so the bodies go before the world. They are taken
    // out first, or the world's destructor would walk pointers to freed bodies.
    ~BareWorld() {
        for (auto& object : objects_) {
            world_.removeRigidBody(object.get());
        }
    }

    // Zero substeps makes Bullet advance by exactly the time given, one step per call, with no
    // accumulated remainder or interpolation.
    void Step() { world_.stepSimulation(kStep, 0); }
    void TurnShots() {
        for (btRigidBody* shot : shots_) {
            shot->setLinearVelocity(-shot->getLinearVelocity());
        }
    }

private:
    // Single bits, so that a body can be in two groups: a shot is 4 | 8 = 12, an area 2 | 8 = 10.
    static constexpr int kStatic = 1;
    static constexpr int kKinematic = 2;
    static constexpr int kDynamic = 4;
    static constexpr int kTrigger = 8;
    static constexpr int kAll = kStatic | kKinematic | kDynamic | kTrigger;

    // Makes a body, sets it up fully and only then adds it to the world, which reads the flags,
    // group and mask on entry. The shape is not owned and must outlive the body.
    btRigidBody& Add(btCollisionShape& shape, const glm::vec3& at, int group, float mass, bool falls) {
        btVector3 inertia(0, 0, 0);
        // Without mass there is nothing to turn, and the inertia stays zero.
        if (mass > 0.0f) {
            shape.calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin({at.x, at.y, at.z});
        // Each body has its own heap allocation, so the pointers kept by the world and by shots_
        // stay valid when the vector grows.
        auto& object = *objects_.emplace_back(std::make_unique<btRigidBody>(info));
        int flags = object.getCollisionFlags();
        if ((group & kKinematic) != 0) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        if ((group & kTrigger) != 0) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        object.setCollisionFlags(flags);
        // Must be set before the body is added: otherwise Bullet would overwrite a crate's own
        // gravity with the world's zero.
        object.setFlags((object.getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                        ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        object.setGravity(falls ? btVector3(0, -9.81f, 0) : btVector3(0, 0, 0));
        // Bullet pairs two bodies only if each one's mask accepts the other's group. Ground and
        // pillars accept 4 | 8 = 12, so they meet shots, crates and areas but not each other (1 &
        // 12 is 0).
        const int mask = (group & (kTrigger | kDynamic)) != 0 ? kAll : kDynamic | kTrigger;
        world_.addRigidBody(&object, group, mask);
        // Bullet lets bodies at rest fall asleep, which would take the settled crates out of the
        // measured work.
        if (group != kStatic) {
            object.forceActivationState(DISABLE_DEACTIVATION);
        }
        return object;
    }

    // The order matters: the dispatcher takes the configuration, and the world takes everything
    // above it, so each must be built before its user.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape ground_;
    btCapsuleShape pillar_;
    btSphereShape shot_;
    btSphereShape area_;
    btBoxShape crate_;
    std::vector<std::unique_ptr<btRigidBody>> objects_;
    std::vector<btRigidBody*> shots_;
};

void BM_PhysicsBareBullet(benchmark::State& state) {
    // The plan is a temporary that is gone after this line; the world keeps only what it built
    // from it.
    auto world = std::make_unique<BareWorld>(PlanLevel(static_cast<int>(state.range(0))));
    int steps = 0;
    for (auto _ : state) {
        // Only the step is timed. The engine's loop also hands out contacts, so the gap between
        // the two readings includes that work.
        world->Step();
        if (++steps % kStepsPerLeg == 0) {
            state.PauseTiming();
            world->TurnShots();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PhysicsBareBullet)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
