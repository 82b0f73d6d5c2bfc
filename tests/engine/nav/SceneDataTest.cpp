/*
 * Takes a navigation scene written as JSON through the whole loading path and lets its agent walk.
 * The sources are checked, loaded into a runtime and built as scene 0, which also builds the mesh
 * without a separate call. The agent then has to go round a wall, which shows that shapes,
 * positions and agent fields all came through from the text.
 */
#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A field with a wall across most of it and a monster behind the wall, as a scene file writes them.
constexpr const char* kField = R"({"objects": [
    {"name": "Field", "components": [
        {"type": "NavigationStatic", "fields": {"shape": 1, "size": {"x": 30, "y": 0, "z": 30}}}]},
    {"name": "Wall", "transform": {"position": {"x": 0, "y": 1, "z": 3}}, "components": [
        {"type": "NavigationStatic", "fields": {"shape": 0, "size": {"x": 20, "y": 2, "z": 1}}}]},
    {"name": "Monster", "transform": {"position": {"x": 0, "y": 0, "z": 8}}, "components": [
        {"type": "NavMeshAgent", "fields": {"speed": 5, "stoppingDistance": 1}}]}
]})";

TEST(NavSceneData, MeshIsBuiltAtLoadAndAgentsFromTheFileWalkIt) {
    Log::SetEcho(false);
    // The type names in the JSON are looked up in the registry, so registration has to come before
    // the check and the load.
    RegisterEngineTypes();
    ProjectSources sources;
    sources.directory = "project";
    sources.scenes.push_back({"project/scenes/Field.scene.json", kField});
    // The build list refers to the scene as Field, the file's name without its folder and ending.
    // Its place in the list gives the index 0 used for loading below.
    sources.buildList = ProjectFile{"project/scenes/build.json", R"({"scenes": ["Field"]})"};
    // The check returns one line for each problem. Comparing with an empty list prints those lines
    // on failure, and the assertion stops the test before bad sources are loaded.
    ASSERT_EQ(ProjectLoader::Check(sources), std::vector<std::string>{});
    Runtime runtime;
    ProjectLoader::Load(runtime, sources);
    runtime.LoadSceneNow(0);

    NavMeshAgent* monster = runtime.FindObjectByName("Monster")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(monster->IsOnNavMesh());
    EXPECT_EQ(monster->Speed(), 5.0f);
    // The wall spans x from -10 to 10 on a field that ends at 15, so the way leads round one end.
    // From z = 8 to z = -2 that is roughly 23 units, under five seconds at speed 5, and the ten
    // seconds below leave room for speeding up and braking.
    ASSERT_TRUE(monster->SetDestination({0, 0, -2})); // on the other side of the wall
    runtime.StepSeconds(10.0);
    const glm::vec3 at = monster->GetTransform().GetPosition();
    // Adding 2 to z measures from the goal at z = -2. The agent may stop one unit short because of
    // its stoppingDistance, and 0.05 is the tolerance on top. Height is left out.
    EXPECT_LE(glm::length(glm::vec2(at.x, at.z + 2.0f)), 1.05f);
}

} // namespace
