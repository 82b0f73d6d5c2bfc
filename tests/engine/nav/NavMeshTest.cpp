/*
 * Builds navigation meshes from small scenes and checks what agents and position queries make of
 * them. Scenes come from a build list, where loading builds the mesh, or from the fixture's
 * helpers, where a test must call BuildNavMesh itself after its geometry is in place. Agents and
 * SamplePosition then read the mesh that the runtime's NavSystem holds, and captured log lines
 * show which geometry was refused. The last test leaves scenes aside and compares the registered
 * fields of the navigation components.
 */
#include "NavScene.h"
#include "engine/EngineTypes.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "tests/support/FieldNames.h"

using namespace engine;

namespace {

class NavMesh : public nav_test::NavScene {};

TEST_F(NavMesh, IsBuiltWhenTheSceneIsBuiltAndAgentsStandOnIt) {
    runtime.SetBuildList({{"Field", [](Runtime& r, Scene&) {
                               auto& floor = r.CreateObject("Floor").AddComponent<NavigationStatic>();
                               // The plane is centred on the origin and 30 across, so it reaches
                               // from -15 to 15 on x and z. The sample at (10, 1, 10) below lies
                               // over it, one unit up and within its search distance of 2.
                               floor.SetPlane({0, 0, 0}, {30, 0, 30});
                               auto& hidden = r.CreateObject("Hidden").AddComponent<NavigationStatic>();
                               hidden.SetPlane({0, 0, 100}, {30, 0, 30});
                               hidden.GetObject().SetActive(false); // only active objects count
                               r.CreateObject("Monster").AddComponent<NavMeshAgent>();
                           }}});
    runtime.LoadSceneNow(0);
    EXPECT_TRUE(Nav().HasNavMesh());
    // Exactly one such line proves that a single load builds the mesh once, not once for each
    // piece of geometry.
    EXPECT_EQ(Log::CountCaptured(LogLevel::Info, "Built the navigation mesh of 'Field'", false), 1);
    SceneObject* monster = runtime.FindObjectByName("Monster");
    ASSERT_NE(monster, nullptr);
    EXPECT_TRUE(monster->GetComponent<NavMeshAgent>()->IsOnNavMesh());
    glm::vec3 onMesh;
    EXPECT_TRUE(Nav().SamplePosition({10, 1, 10}, 2.0f, onMesh));
    // The visible floor ends far from z = 100, so only the hidden plane could have answered here.
    EXPECT_FALSE(Nav().SamplePosition({0, 0, 100}, 2.0f, onMesh));
    EXPECT_EQ(Errors(), 0);
}

TEST(NavMeshAtFirstLoad, IsBuiltThoughTheSystemIsMadeOnlyAfterTheSceneWasBuilt) {
    Log::SetEcho(false);
    Runtime runtime;
    runtime.SetBuildList(
        {{"Field", [](Runtime& r, Scene&) {
              r.CreateObject("Floor").AddComponent<NavigationStatic>().SetPlane({0, 0, 0}, {30, 0, 30});
          }}});
    runtime.LoadSceneNow(0);
    // FindSystem gives a pointer that can be null, so this checks that the system already exists
    // instead of asking for it through GetSystem.
    ASSERT_NE(runtime.FindSystem<NavSystem>(), nullptr); // made by the floor's creation step
    runtime.StepFrame();
    EXPECT_TRUE(runtime.FindSystem<NavSystem>()->HasNavMesh());
}

TEST_F(NavMesh, RebuildingPutsAgentsBackOnAndEmptyScenesHaveNone) {
    Floor({0, 0, 0}, {20, 0, 20});
    ASSERT_TRUE(Nav().BuildNavMesh());
    NavMeshAgent& agent = Agent("Walker", {-5, 0, 0});
    // The destination is set once, before the rebuild. Reaching it at the end shows that an agent
    // keeps its goal when the mesh under it is replaced.
    agent.SetDestination({5, 0, 0});
    runtime.StepSeconds(0.5);
    // The box stands around (5, 5) on x and z, clear of the straight way along z = 0, so the
    // rebuild changes the mesh without blocking the walk.
    Obstacle({5, 1, 5}, {2, 2, 2});
    ASSERT_TRUE(Nav().BuildNavMesh());
    EXPECT_TRUE(agent.IsOnNavMesh());
    runtime.StepSeconds(5.0);
    EXPECT_LE(glm::length(agent.GetTransform().GetPosition() - glm::vec3(5, 0, 0)), 0.3f);

    // A scene without a builder function is allowed and stays empty. Loading it must drop the mesh
    // of the scene before it.
    runtime.SetBuildList({{"Empty", nullptr}});
    runtime.LoadSceneNow(0);
    EXPECT_FALSE(Nav().HasNavMesh());
}

TEST_F(NavMesh, GeometryThatIsNotWalkableGivesNoFloor) {
    Floor({0, 0, 0}, {20, 0, 20});
    NavigationStatic& ledge = Floor({0, 3, 0}, {6, 0, 6}); // out of reach, but floor all the same
    ASSERT_TRUE(Nav().BuildNavMesh());
    glm::vec3 onMesh;
    // A search distance of 0.5 cannot reach the ground floor three units below, so a hit here must
    // come from the ledge.
    ASSERT_TRUE(Nav().SamplePosition({0, 3, 0}, 0.5f, onMesh));
    EXPECT_NEAR(onMesh.y, 3.0f, 0.11f);
    ledge.SetWalkable(false);
    // The build still succeeds because the ground floor remains. Only the ledge vanishes from the
    // mesh, and it does so at the rebuild, not when SetWalkable is called.
    ASSERT_TRUE(Nav().BuildNavMesh());
    EXPECT_FALSE(Nav().SamplePosition({0, 3, 0}, 0.5f, onMesh));
}

TEST_F(NavMesh, BadGeometryIsSkippedWithTheFieldNamed) {
    Floor({0, 0, 0}, {20, 0, 20});
    auto& broken = runtime.CreateObject("Broken").AddComponent<NavigationStatic>();
    // There is one vertex, so index 0 is the only valid one and the 5 points past the end. The
    // build logs this and goes on with the good floor.
    broken.SetMesh({{0, 0, 0}}, {0, 0, 5});
    ASSERT_TRUE(Nav().BuildNavMesh());
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "NavigationStatic on 'Broken': field 'indices'", false), 1);
    // Settings are treated more strictly than scene geometry: these values throw at once instead
    // of being logged and skipped.
    EXPECT_THROW(Nav().SetBuildSettings({0.5f, 2.0f, 0.4f, 45.0f, 0.0f, 0.2f}), ArgumentError);
}

TEST_F(NavMesh, MeshGeometryBuildsFloor) {
    // Two triangles wound to face up.
    auto& ground = runtime.CreateObject("Ground").AddComponent<NavigationStatic>();
    // For the first triangle 0, 3, 2 the edges from vertex 0 are (0, 0, 20) and (20, 0, 20). Their
    // cross product points to +y, so the face looks up and can be stood on.
    ground.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 3, 2, 0, 2, 1});
    ASSERT_TRUE(Nav().BuildNavMesh());
    glm::vec3 onMesh;
    EXPECT_TRUE(Nav().SamplePosition({3, 0, 3}, 0.5f, onMesh));
    // Wound the other way they face down and give nothing to stand on.
    ground.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 3, 0, 1, 2});
    // This ground is the scene's only geometry, so nothing walkable is left and the build reports
    // false.
    EXPECT_FALSE(Nav().BuildNavMesh());
}

TEST_F(NavMesh, AgentsSurviveDestructionDisablingAndShutdown) {
    Floor({0, 0, 0}, {20, 0, 20});
    ASSERT_TRUE(Nav().BuildNavMesh());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        // The agents start one unit apart, from x = -8 to x = -3, and share one destination, so
        // they are still under way when the changes below hit them.
        NavMeshAgent& agent = Agent("Walker" + std::to_string(i), {-8.0f + i, 0, -8});
        agent.SetDestination({8, 0, 8});
        agents.push_back(&agent);
    }
    runtime.StepSeconds(0.5);
    // Four ways of leaving are covered: the object destroyed, only the component destroyed, the
    // component disabled and the object made inactive. Agents 4 and 5 stay untouched as
    // neighbours. The first two pointers in the list must not be used after this.
    runtime.Destroy(agents[0]->GetObject());
    runtime.Destroy(*agents[1]);
    agents[2]->SetEnabled(false);
    agents[3]->GetObject().SetActive(false);
    runtime.StepSeconds(0.5);
    // Only the disabled and the inactive agent can come back. Being on the mesh again shows that
    // activation puts an agent back without a new build.
    agents[2]->SetEnabled(true);
    agents[3]->GetObject().SetActive(true);
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(agents[3]->IsOnNavMesh());
    EXPECT_EQ(Errors(), 0);
    // The runtime frees the rest without disable steps.
}

TEST(NavTypes, EveryComponentIsRegisteredWithItsFields) {
    RegisterEngineTypes();
    const TypeRegistry& registry = TypeRegistry::Instance();
    struct Expected {
        const char* type;
        std::vector<std::string> fields;
    };
    // The vectors are compared whole, so the order of the fields matters as well as their names.
    // Adding, renaming or moving a field means changing this table too.
    for (const Expected& expected : std::vector<Expected>{
             {"NavMeshAgent",
              {"speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "height"}},
             {"NavigationStatic", {"shape", "center", "size", "vertices", "indices", "walkable"}}}) {
        const TypeInfo* type = registry.Find(expected.type);
        // The assertion ends the test on a missing type, because the next line dereferences the
        // pointer.
        ASSERT_NE(type, nullptr) << expected.type;
        const std::vector<std::string> names = testsupport::FieldNames(*type);
        EXPECT_EQ(names, expected.fields) << expected.type;
    }
}

} // namespace
