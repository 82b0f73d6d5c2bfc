// Objects shown and hidden over and over (pooled monsters, shots, effects): once warm, switching their
// physics off and on again allocates nothing, and they meet the world again as before.
#include "PhysicsScene.h"
#include "bench/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class Switching : public physics_test::PhysicsScene {
protected:
    Switching() {
        Add<PlaneCollider>(Place("Ground", {0, 0, 0}));
        Add<CapsuleCollider>(Place("Pillar", {0, 1, 0}));

        SceneObject& shot = Place("Shot", {-3, 1, 0});
        Add<SphereCollider>(shot).SetIsTrigger(true);
        shotBody = &Add<RigidBody>(shot);
        shotBody->SetUseGravity(false);
        recorder = &Add<physics_test::ContactRecorder>(shot);

        SceneObject& monster = Place("Monster", {5, 0, 0});
        Add<CapsuleCollider>(monster);
        SceneObject& area = Place("Area", {5, 1, 5});
        Add<SphereCollider>(area).SetIsTrigger(true);
        Add<RigidBody>(area).SetIsKinematic(true);
        SceneObject& crate = Place("Crate", {-5, 0.5f, 5});
        Add<BoxCollider>(crate);
        Add<RigidBody>(crate);
        switched = {&shot, &monster, &area, &crate};
    }

    // Every object's components off, a step, on again from where the shot starts, the shot's flight.
    void Cycle() {
        for (SceneObject* object : switched) {
            for (const auto& component : object->Components()) {
                component->SetEnabled(false);
            }
        }
        physics.Step(kStep);
        physics.DispatchContacts();
        shotBody->GetTransform().SetPosition({-3, 1, 0});
        for (SceneObject* object : switched) {
            for (const auto& component : object->Components()) {
                component->SetEnabled(true);
            }
        }
        shotBody->SetVelocity({60, 0, 0});
        for (int i = 0; i < 5; ++i) {
            physics.Step(kStep);
            physics.DispatchContacts();
        }
    }

    static constexpr float kStep = 0.02f;
    PhysicsSystem& physics = runtime.GetSystem<PhysicsSystem>();
    RigidBody* shotBody = nullptr;
    physics_test::ContactRecorder* recorder = nullptr;
    std::vector<SceneObject*> switched;
};

TEST_F(Switching, ObjectsSwitchedOffAndOnAgainAllocateNothingOnceWarm) {
    for (int i = 0; i < 10; ++i) {
        Cycle();
    }
    const size_t objects = physics.SimulatedObjectCount();
    recorder->entered.clear();
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 10; ++i) {
        Cycle();
    }
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    EXPECT_EQ(physics.SimulatedObjectCount(), objects);
    // The shot still flies through the pillar on every pass, and meets it anew each time.
    EXPECT_EQ(recorder->entered, std::vector<std::string>(10, "Pillar"));
    EXPECT_EQ(Errors(), 0);
}

} // namespace
