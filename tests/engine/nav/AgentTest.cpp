/*
 * Walks agents over a mesh built from a floor with a block in its middle and checks where they end
 * up after stepped frames. Each test builds the level first, then places its agents and sets their
 * destinations, and only then steps the runtime, which is what moves them. Positions are compared
 * on the ground plane with small tolerances, because the mesh is rounded and its height can differ
 * from the floor's. Agents that should stand still are compared exactly.
 */
#include "NavScene.h"

#include <cmath>

using namespace engine;

namespace {

class Agents : public nav_test::NavScene {
protected:
    // A 20 by 20 floor with a 4 by 4 block, too tall to climb, in its middle.
    void Level() {
        Floor({0, 0, 0}, {20, 0, 20});
        Obstacle({0, 1, 0}, {4, 2, 4});
        // A fatal assertion in a helper leaves only the helper, so after a failed build the test
        // body still runs on and its own checks fail too.
        ASSERT_TRUE(Nav().BuildNavMesh());
    }
    glm::vec3 At(const NavMeshAgent& agent) const { return agent.GetTransform().GetPosition(); }
    // Leaves height out, since an agent stands on the mesh, which may lie a little above or below
    // the floor.
    float Flat(const glm::vec3& a, const glm::vec3& b) const {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
};

TEST_F(Agents, FindsItsWayAroundABlockToWithinItsStoppingDistance) {
    Level();
    NavMeshAgent& agent = Agent("Walker", {-6, 0, 0.3f});
    agent.SetStoppingDistance(0.5f);
    // The straight line from start to goal runs through the block, which reaches from -2 to 2 on
    // both axes, so arriving at all requires a detour.
    const glm::vec3 goal{6, 0, -0.3f};
    ASSERT_TRUE(agent.SetDestination(goal));
    float widest = 0.0f;
    // Stops at 0.6, a little outside the stopping distance of 0.5, or after 600 frames. The 30
    // frames after the loop give the agent time to brake before its velocity is expected to be
    // exactly zero.
    for (int frame = 0; frame < 600 && Flat(At(agent), goal) > 0.6f; ++frame) {
        runtime.StepFrame();
        const glm::vec3 p = At(agent);
        // Never inside the block (grown by the walker's radius, less a little for the mesh's rounding).
        EXPECT_FALSE(std::fabs(p.x) < 2.3f && std::fabs(p.z) < 2.3f) << p.x << ", " << p.z;
        widest = std::max(widest, std::fabs(p.z));
    }
    runtime.StepFrames(30);
    EXPECT_LE(Flat(At(agent), goal), 0.5f + 0.05f);
    EXPECT_GT(widest, 2.3f);                      // it went round
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f)); // and stands
    EXPECT_NEAR(agent.RemainingDistance(), Flat(At(agent), goal), 0.1f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(Agents, EnablingPutsTheAgentOnTheMeshWhereItsObjectStands) {
    Level();
    NavMeshAgent& agent = Agent("Walker", {5, 1.5f, 3});
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(At(agent).x, 5.0f, 0.01f);
    EXPECT_NEAR(At(agent).z, 3.0f, 0.01f);
    EXPECT_NEAR(At(agent).y, 0.0f, 0.25f);

    agent.SetEnabled(false);
    // Moved while disabled: enabling must place the agent by where the object stands now, not
    // where it was when switched off.
    agent.GetTransform().SetPosition({-5, 0, -5});
    agent.SetEnabled(true);
    EXPECT_NEAR(Flat(At(agent), {-5, 0, -5}), 0.0f, 0.01f);

    NavMeshAgent& stray = Agent("Stray", {100, 0, 100});
    EXPECT_FALSE(stray.IsOnNavMesh());
    EXPECT_FALSE(stray.SetDestination({0, 0, 0}));
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "'Stray' stands too far", false), 1);
}

TEST_F(Agents, DestinationOffTheMeshLeadsToTheNearestReachablePoint) {
    Level();
    NavMeshAgent& agent = Agent("Walker", {-6, 0, 0});
    ASSERT_TRUE(agent.SetDestination({30, 0, 0})); // beyond the floor's edge at x = 10
    runtime.StepSeconds(8.0);
    // At the edge (the floor ends at 10, the mesh a radius before it, and the crowd keeps a radius off that).
    EXPECT_GT(At(agent).x, 8.5f);
    EXPECT_LT(At(agent).x, 9.6f);
    EXPECT_NEAR(At(agent).z, 0.0f, 0.3f);

    ASSERT_TRUE(agent.SetDestination({0, 2, 0})); // on the block's top, which no one can reach
    runtime.StepSeconds(8.0);
    EXPECT_GT(Flat(At(agent), {0, 0, 0}), 2.4f); // beside the block
    EXPECT_LT(Flat(At(agent), {0, 0, 0}), 3.6f);
}

TEST_F(Agents, StopFlagHoldsItUntilCleared) {
    Level();
    NavMeshAgent& agent = Agent("Walker", {-6, 0, -6});
    agent.SetDestination({6, 0, -6});
    runtime.StepSeconds(1.0);
    agent.SetIsStopped(true);
    const glm::vec3 held = At(agent);
    runtime.StepSeconds(1.0);
    EXPECT_EQ(At(agent), held);
    EXPECT_TRUE(agent.IsStopped());
    agent.SetIsStopped(false);
    runtime.StepSeconds(5.0);
    EXPECT_LE(Flat(At(agent), {6, 0, -6}), 0.15f);
}

TEST_F(Agents, WalksNoFasterThanItsSpeedAndTurnsToItsWay) {
    Level();
    NavMeshAgent& agent = Agent("Walker", {-8, 0, -8});
    agent.SetSpeed(2.0f);
    agent.SetDestination({8, 0, -8});
    // The first second is for speeding up and turning and is not measured. Over the next, a speed
    // of 2 should cover about 2 units, hence the bounds of 1.8 and 2.05.
    runtime.StepSeconds(1.0);
    glm::vec3 before = At(agent);
    runtime.StepSeconds(1.0);
    EXPECT_LE(Flat(At(agent), before), 2.0f + 0.05f);
    EXPECT_GT(Flat(At(agent), before), 1.8f);
    EXPECT_NEAR(agent.GetTransform().GetEulerAngles().y, 90.0f, 2.0f); // facing +x
    agent.SetSpeed(0.0f); // slows down at its acceleration, then stands
    runtime.StepSeconds(0.5);
    before = At(agent);
    runtime.StepSeconds(1.0);
    EXPECT_EQ(At(agent), before);
}

TEST_F(Agents, ADisabledAgentForgetsItsDestinationAndStandsWhenEnabledAgain) {
    Level();
    NavMeshAgent& agent = Agent("Walker", {-8, 0, -8});
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    runtime.StepSeconds(0.5);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.HasPath());
    agent.GetTransform().SetPosition({-8, 0, 8});
    agent.SetEnabled(true);
    runtime.StepSeconds(2.0);
    EXPECT_NEAR(Flat(At(agent), {-8, 0, 8}), 0.0f, 0.01f) << "it walked on to its old destination";
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    // A new destination is walked as usual; deactivating the object drops it the same way.
    ASSERT_TRUE(agent.SetDestination({8, 0, 8}));
    runtime.StepSeconds(0.5);
    // Switched off and on with no frame in between, so the destination must be dropped at once and
    // not at the next step.
    agent.GetObject().SetActive(false);
    agent.GetObject().SetActive(true);
    const glm::vec3 held = At(agent);
    runtime.StepSeconds(1.0);
    EXPECT_EQ(At(agent), held);
}

TEST_F(Agents, MovingTheObjectPutsTheAgentThere) {
    Level();
    NavMeshAgent& agent = Agent("Walker", {-6, 0, -6});
    agent.SetDestination({6, 0, -6});
    runtime.StepSeconds(0.5);
    // Unlike disabling, moving the object keeps the destination: the agent carries on from (6, 6)
    // and still ends at (6, -6).
    agent.GetTransform().SetPosition({6, 0, 6});
    runtime.StepSeconds(6.0);
    EXPECT_LE(Flat(At(agent), {6, 0, -6}), 0.15f);
    EXPECT_TRUE(agent.Warp({-6, 0, 6}));
    EXPECT_NEAR(Flat(At(agent), {-6, 0, 6}), 0.0f, 0.01f);
}

TEST_F(Agents, CrowdKeepsAgentsFromWalkingThroughEachOther) {
    Level();
    // Both walk the line z = 6 towards each other, well clear of the block, so they must meet head
    // on and only their avoidance of each other can part them.
    NavMeshAgent& a = Agent("A", {-8, 0, 6});
    NavMeshAgent& b = Agent("B", {8, 0, 6});
    a.SetDestination({8, 0, 6});
    b.SetDestination({-8, 0, 6});
    float closest = 100.0f;
    for (int frame = 0; frame < 600; ++frame) {
        runtime.StepFrame();
        closest = std::min(closest, Flat(At(a), At(b)));
    }
    EXPECT_GT(closest, 0.8f); // two radii, less what the steering gives
    EXPECT_LE(Flat(At(a), {8, 0, 6}), 0.15f);
    EXPECT_LE(Flat(At(b), {-8, 0, 6}), 0.15f);
}

TEST_F(Agents, ChasingAMovingPointFollowsIt) {
    Level();
    NavMeshAgent& agent = Agent("Hunter", {-8, 0, -8});
    agent.SetStoppingDistance(1.0f);
    glm::vec3 quarry{8, 0, 8};
    for (int frame = 0; frame < 600; ++frame) {
        // Over 600 frames the angle runs from 0 to about 3 radians, taking the quarry from x = 8
        // to nearly -8. The destination is set again every frame, so the agent must keep walking
        // while its path is being replaced.
        quarry.x = 8.0f * std::cos(frame * 0.005f);
        agent.SetDestination(quarry);
        runtime.StepFrame();
    }
    EXPECT_LE(Flat(At(agent), quarry), 1.5f);
}

} // namespace
