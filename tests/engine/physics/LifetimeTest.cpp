/*
 * Checks that physics components enter and leave the simulated world cleanly, however their lives
 * end. Objects are destroyed whole or in parts, from inside contact callbacks, by a scene load and
 * by runtime shutdown. Between these steps the tests run frames, so a leftover reference would be
 * used, and then compare the world's object count and the captured errors. Two further tests cover
 * refused values and the registered field names.
 */
#include "PhysicsScene.h"
#include "engine/EngineTypes.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/FieldNames.h"

using namespace engine;

namespace {

class Lifetime : public physics_test::PhysicsScene {
protected:
    // A falling ball with a trigger, a static box, a walking controller: everything the world holds.
    SceneObject& Ball(const std::string& name, const glm::vec3& at) {
        SceneObject& object = Place(name, at);
        // As triggers the balls pass through the ground and each other, so contacts are reported
        // but nothing comes to rest.
        Add<SphereCollider>(object).SetIsTrigger(true);
        Add<RigidBody>(object);
        Add<physics_test::ContactRecorder>(object);
        return object;
    }
    // A collider and a body on the same object count as one here, so a ball adds 1 and not 2.
    size_t Proxies() { return runtime.GetSystem<PhysicsSystem>().SimulatedObjectCount(); }
};

TEST_F(Lifetime, DestroyingObjectsAndComponentsLeavesNothingBehind) {
    Add<PlaneCollider>(Place("Ground", {0, 0, 0}));
    SceneObject& a = Ball("A", {0, 1, 0});
    SceneObject& b = Ball("B", {0, 3, 0});
    SceneObject& c = Ball("C", {0, 5, 0});
    runtime.StepFrames(10);
    // The plane and three balls make four.
    EXPECT_EQ(Proxies(), 4u);

    runtime.Destroy(a);
    runtime.Destroy(*b.GetComponent<SphereCollider>()); // the body takes a stand-in
    runtime.Destroy(*c.GetComponent<RigidBody>());      // the collider stays, unmoved
    runtime.StepFrames(30);
    // A is gone altogether. B still counts through its body and C through its collider, which with
    // the plane makes three.
    EXPECT_EQ(Proxies(), 3u);
    EXPECT_EQ(c.GetComponent<SphereCollider>()->AttachedRigidBody(), nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(Lifetime, ListenerMayDestroyOrSwitchOffBothSides) {
    Add<BoxCollider>(Place("Wall", {0, 0, 0}));
    for (int i = 0; i < 4; ++i) {
        // The balls sit at x = 0, 0.2, 0.4 and 0.6, so each overlaps the wall and its neighbours
        // from the start. Many contacts are then waiting while the first callbacks already remove
        // their partners.
        SceneObject& ball = Ball("Ball" + std::to_string(i), {0.2f * i, 0, 0});
        // Without gravity the balls stay where they overlap.
        ball.GetComponent<RigidBody>()->SetUseGravity(false);
        // The callback runs after the loop has ended, so i has to be captured by value. The
        // captured ball is a reference to the scene object itself, not to something local to the
        // loop.
        ball.GetComponent<physics_test::ContactRecorder>()->onEnter = [&, i](Collider& other) {
            // Even balls destroy both sides of the contact. Odd ones switch off the other collider
            // and their own object, so both kinds of removal mix within one run.
            if (i % 2 == 0) {
                runtime.Destroy(other.GetObject());
                runtime.Destroy(ball);
            } else {
                other.SetEnabled(false);
                ball.SetActive(false);
            }
        };
    }
    runtime.StepFrames(20);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(Lifetime, SceneLoadFreesEverything) {
    runtime.SetBuildList({{"Level", [](Runtime& r, Scene&) {
                               SceneObject& ball = r.CreateObject("Ball");
                               ball.AddComponent<SphereCollider>();
                               ball.AddComponent<RigidBody>();
                               r.CreateObject("Player").AddComponent<CharacterController>();
                               r.CreateObject("Ground").AddComponent<PlaneCollider>();
                           }}});
    runtime.LoadSceneNow(0);
    runtime.StepFrames(5);
    // The ball's collider and body count once, and the player and the ground once each.
    EXPECT_EQ(Proxies(), 3u);
    runtime.LoadScene(0);
    runtime.StepFrame();
    // The same scene has replaced itself, so the count must be 3 again. Objects left over from the
    // first load would raise it to 6.
    EXPECT_EQ(Proxies(), 3u);
    runtime.StepFrames(5);
}

TEST_F(Lifetime, ShutdownWithEverythingAliveFreesInAnyOrder) {
    // The runtime frees objects without disable steps and before its systems; each component leaves the world
    // in its own destructor. Run under the address sanitizer, this proves no freed memory is touched.
    auto runtime = std::make_unique<Runtime>();
    // Object 0 gets its body before its colliders, object 1 after them and object 2 none, so both
    // orders of attaching are torn down as well as colliders without a body.
    for (int i = 0; i < 3; ++i) {
        SceneObject& object = runtime->CreateObject("Mixed" + std::to_string(i));
        if (i == 0) {
            object.AddComponent<RigidBody>();
        }
        object.AddComponent<SphereCollider>();
        object.AddComponent<CapsuleCollider>();
        if (i == 1) {
            object.AddComponent<RigidBody>();
        }
        // The trigger box sits on a child object, so shutdown also meets colliders spread over a
        // hierarchy.
        SceneObject& child = runtime->CreateObject("Child", &object.GetTransform());
        child.AddComponent<BoxCollider>().SetIsTrigger(true);
    }
    runtime->CreateObject("Player").AddComponent<CharacterController>();
    runtime->StepFrames(10);
    // Everything is still alive and registered here. Destroying the local runtime, which hides the
    // fixture's member of the same name, is the step under test.
    runtime.reset();
}

TEST_F(Lifetime, BadDataIsRefusedWithTheFieldNamed) {
    SceneObject& object = Place("Rock", {0, 0, 0});
    auto& sphere = Add<SphereCollider>(object);
    EXPECT_THROW(sphere.SetRadius(-1.0f), ArgumentError);
    EXPECT_THROW(sphere.SetCenter({NAN, 0, 0}), ArgumentError);
    // A refused value leaves the old one in place, here the default radius.
    EXPECT_EQ(sphere.Radius(), 0.5f);
    auto& mesh = Add<MeshCollider>(object);
    EXPECT_FALSE(mesh.IsInWorld()); // no triangles yet
    try {
        // There are two vertices, so index 2 is one too many. The try block is used instead of
        // EXPECT_THROW because the message is checked too: it must name the object and the field.
        mesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
        FAIL() << "an index past the vertices was taken";
    } catch (const ArgumentError& error) {
        EXPECT_NE(std::string(error.what()).find("'Rock': field 'indices'"), std::string::npos)
            << error.what();
    }
    // The same indices are accepted once a third vertex exists, and the collider enters the world
    // at that moment without waiting for a frame.
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    EXPECT_TRUE(mesh.IsInWorld());
    auto& capsule = Add<CapsuleCollider>(object);
    // The cast makes a value outside the enumeration, as a bad number in a data file could. The
    // direction stays at Y afterwards.
    EXPECT_THROW(capsule.SetDirection(static_cast<CapsuleDirection>(7)), ArgumentError);
    EXPECT_EQ(capsule.Direction(), CapsuleDirection::Y);
}

TEST(PhysicsTypes, EveryComponentIsRegisteredWithItsFields) {
    RegisterEngineTypes();
    const TypeRegistry& registry = TypeRegistry::Instance();
    struct Expected {
        const char* type;
        std::vector<std::string> fields;
    };
    // Order counts here too. Every collider type lists isTrigger first, while RigidBody and
    // PhysicsSettings do not have it.
    for (const Expected& expected : std::vector<Expected>{
             {"SphereCollider", {"isTrigger", "center", "radius"}},
             {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
             {"BoxCollider", {"isTrigger", "center", "size"}},
             {"PlaneCollider", {"isTrigger", "size"}},
             {"MeshCollider", {"isTrigger", "vertices", "indices"}},
             {"CharacterController", {"isTrigger", "center", "radius", "height", "slopeLimit", "stepOffset"}},
             {"RigidBody", {"mass", "useGravity", "isKinematic"}},
             {"PhysicsSettings", {"gravity", "layers"}}}) {
        const TypeInfo* type = registry.Find(expected.type);
        ASSERT_NE(type, nullptr) << expected.type;
        const std::vector<std::string> names = testsupport::FieldNames(*type);
        EXPECT_EQ(names, expected.fields) << expected.type;
    }
}

} // namespace
