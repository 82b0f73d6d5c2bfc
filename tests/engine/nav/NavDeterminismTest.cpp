/*
 * Runs the same crowd simulation twice, each time in a runtime of its own, and requires the final
 * positions to match exactly, with no tolerance. Starts, speeds and goals come from the runtime's
 * random generator, so the match covers the random draws as well as the steering.
 */
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavigationStatic.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// Twenty agents crossing a floor with pillars to random goals; every position after five seconds.
std::vector<glm::vec3> Simulate() {
    Runtime runtime;
    runtime.CreateObject("Floor").AddComponent<NavigationStatic>().SetPlane({0, 0, 0}, {40, 0, 40});
    for (int i = 0; i < 6; ++i) {
        auto& pillar = runtime.CreateObject("Pillar").AddComponent<NavigationStatic>();
        // Pillars stand 4 apart in x, from -10 to 10, and alternate between z = -3 and z = 3,
        // across the agents' way from z = -15 to 15.
        pillar.GetTransform().SetPosition({-10.0f + i * 4.0f, 1, (i % 2) * 6.0f - 3.0f});
        pillar.SetBox({0, 0, 0}, {2, 2, 2});
    }
    runtime.GetSystem<NavSystem>().BuildNavMesh();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        SceneObject& object = runtime.CreateObject("Agent");
        object.GetTransform().SetPosition({runtime.GetRandom().Range(-18.0f, 18.0f), 0, -15});
        auto& agent = object.AddComponent<NavMeshAgent>();
        agent.SetSpeed(runtime.GetRandom().Range(2.0f, 5.0f));
        agent.SetDestination({runtime.GetRandom().Range(-18.0f, 18.0f), 0, 15});
        agents.push_back(&agent);
    }
    runtime.StepSeconds(5.0);
    std::vector<glm::vec3> positions;
    for (const NavMeshAgent* agent : agents) {
        // Positions are copied out because the agents go with the local runtime on return.
        positions.push_back(agent->GetTransform().GetPosition());
    }
    return positions;
}

TEST(NavDeterminism, SameInputsGiveTheSamePositions) {
    const std::vector<glm::vec3> first = Simulate();
    const std::vector<glm::vec3> second = Simulate();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << "agent " << i;
    }
}

} // namespace
