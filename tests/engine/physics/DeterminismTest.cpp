/*
 * Runs the same crowded simulation twice in one process and demands identical results. Simulate
 * builds a new runtime, fills it in a fixed order, steps it together with the walker and copies
 * out the final positions. Any state that leaked from the first run, or any step that depended on
 * memory addresses, could show up as a difference in the second.
 */
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// A pile of balls dropped on boxes, a walker pushing through them; every position after three seconds.
std::vector<glm::vec3> Simulate() {
    Runtime runtime;
    runtime.CreateObject("Ground").AddComponent<PlaneCollider>().SetSize({40, 40});
    for (int i = 0; i < 5; ++i) {
        SceneObject& box = runtime.CreateObject("Box");
        // The boxes stand at x = -4, -2, 0, 2 and 4, half a unit up so that they rest on the
        // ground. Turning each by a further 17 degrees avoids neatly aligned contacts.
        box.GetTransform().SetPosition({i * 2.0f - 4.0f, 0.5f, 3.0f});
        box.GetTransform().SetEulerAngles({0, i * 17.0f, 0});
        box.AddComponent<BoxCollider>();
    }
    // These pointers are only good while the runtime lives, so the positions are copied before the
    // function returns.
    std::vector<Transform*> moving;
    for (int i = 0; i < 30; ++i) {
        SceneObject& ball = runtime.CreateObject("Ball");
        // The numbers come from the runtime's own generator, so a new runtime has to start the
        // same sequence again. Drawing x and z in separate statements keeps their order plain.
        const float x = runtime.GetRandom().Range(-4.0f, 4.0f);
        const float z = runtime.GetRandom().Range(1.0f, 5.0f);
        // Heights run from 2 to 16.5 in steps of 0.5, so the balls land one after another and pile
        // up. Masses differ as well, from 0.5 to 3.4.
        ball.GetTransform().SetPosition({x, 2.0f + i * 0.5f, z});
        ball.AddComponent<SphereCollider>().SetRadius(0.3f);
        ball.AddComponent<RigidBody>().SetMass(0.5f + i * 0.1f);
        moving.push_back(&ball.GetTransform());
    }
    SceneObject& player = runtime.CreateObject("Player");
    auto& controller = player.AddComponent<CharacterController>();
    controller.SetCenter({0, 1, 0});
    moving.push_back(&player.GetTransform());
    for (int frame = 0; frame < 180; ++frame) {
        runtime.StepFrame();
        // Over the 180 frames the walker asks for 6 units along z, enough to lead it from the
        // origin through the row of boxes at z = 3.
        controller.Move(glm::vec3(0.3f, 0, 2.0f) * runtime.DeltaTime());
    }
    std::vector<glm::vec3> positions;
    for (const Transform* t : moving) {
        positions.push_back(t->GetPosition());
    }
    return positions;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSamePositions) {
    const std::vector<glm::vec3> first = Simulate();
    const std::vector<glm::vec3> second = Simulate();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // The comparison has no tolerance, because a small difference is exactly what the test
        // looks for. Indices 0 to 29 are the balls and 30 is the player.
        EXPECT_EQ(first[i], second[i]) << "object " << i;
    }
}

} // namespace
