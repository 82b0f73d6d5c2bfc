/*
 * Loads a small project from text held in memory, runs its level for two seconds and checks that
 * the colliders, the body and the physics settings took effect. The order matters: types are
 * registered, the sources checked, then loaded, and then the scene is opened and stepped.
 */
#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A level as a scene file writes it: a ground on layer 3 and a heavy little ball above it.
constexpr const char* kLevel = R"({"objects": [
    {"name": "Ground", "layer": 3, "components": [
        {"type": "PlaneCollider", "fields": {"size": {"x": 40, "y": 40}}}]},
    {"name": "Ball", "transform": {"position": {"x": 0, "y": 5, "z": 0}}, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.25}},
        {"type": "RigidBody", "fields": {"mass": 2, "useGravity": true, "isKinematic": false}}]},
    {"name": "Zone", "transform": {"position": {"x": 0, "y": 1, "z": 0}}, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": {"x": 1, "y": 1, "z": 1}}}]}
]})";

TEST(PhysicsSceneData, CollidersAndBodiesFromASceneFileSimulate) {
    Log::SetEcho(false);
    RegisterEngineTypes();
    ProjectSources sources;
    sources.directory = "project";
    sources.scenes.push_back({"project/scenes/Level.scene.json", kLevel});
    // Ground is at index 3 of the layers, counted from 0, which is the layer number the level
    // gives its ground. The mask used for the ray below depends on the two agreeing.
    sources.assets.push_back(
        {"project/data/PhysicsSettings.asset.json", R"({"type": "PhysicsSettings", "fields": {
        "gravity": {"x": 0, "y": -20, "z": 0}, "layers": ["Default", "", "Ignore Raycast", "Ground"]}})"});
    sources.buildList = ProjectFile{"project/scenes/build.json", R"({"scenes": ["Level"]})"};
    ASSERT_EQ(ProjectLoader::Check(sources), std::vector<std::string>{});
    Runtime runtime;
    ProjectLoader::Load(runtime, sources);
    runtime.LoadSceneNow(0);
    // Falling 4.75 at a gravity of 20 takes about 0.7 s, so the ball has over a second left to
    // settle.
    runtime.StepSeconds(2.0);

    SceneObject* ball = runtime.FindObjectByName("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetComponent<RigidBody>()->Mass(), 2.0f);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.25f, 0.03f); // fell through the zone onto the ground
    // The project's settings: its gravity, its layer names.
    PhysicsSystem& physics = PhysicsSystem::Current();
    EXPECT_EQ(physics.Settings().gravity.y, -20.0f);
    RaycastHit hit;
    // The ray goes down at x 3, z 3, clear of the ball and the zone but within the 40 by 40 plane.
    // It starts 10 above the ground, hence the distance below.
    ASSERT_TRUE(
        physics.Raycast({3, 10, 3}, {0, -1, 0}, hit, INFINITY, physics.Settings().GetMask({"Ground"})));
    EXPECT_EQ(hit.collider->GetObject().GetName(), "Ground");
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
}

} // namespace
