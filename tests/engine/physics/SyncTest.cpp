// The sync takes in only the objects that moved since the last one, so every way an object can move must
// reach it: a write of its own, a move of an ancestor, a new parent, a switch off and on. And what is
// destroyed after it moved is never read again.
#include "PhysicsScene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>

using namespace engine;

namespace {

class Sync : public physics_test::PhysicsScene {
protected:
    PhysicsSystem& Physics() { return runtime.GetSystem<PhysicsSystem>(); }
    SceneObject& Ball(const std::string& name, const glm::vec3& at, Transform* parent = nullptr) {
        SceneObject& object = runtime.CreateObject(name, parent);
        object.GetTransform().SetPosition(at);
        Add<SphereCollider>(object);
        return object;
    }
    // The name of the collider a ray straight down onto the point meets, or "" for none.
    std::string Below(const glm::vec3& point) {
        RaycastHit hit;
        if (!Physics().Raycast(point + glm::vec3(0, 10, 0), {0, -1, 0}, hit)) {
            return "";
        }
        return hit.collider->GetObject().GetName();
    }
};

class SyncMove;

struct MoveCase {
    const char* name;
    // Moves the ball (a root at the origin, already in the world) by way of the case, and gives where it
    // stands then.
    std::function<glm::vec3(SyncMove&, SceneObject& ball)> move;
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class SyncMove : public Sync, public ::testing::WithParamInterface<MoveCase> {
public:
    using Sync::Add;
    using Sync::Ball;
    using Sync::Place;
    using Sync::runtime;
};

TEST_P(SyncMove, FindsTheBallWhereItStandsAfterTheNextFrame) {
    SceneObject& ball = Ball("Ball", {0, 0, 0});
    runtime.StepFrames(2);
    ASSERT_EQ(Below({0, 0, 0}), "Ball");
    const glm::vec3 at = GetParam().move(*this, ball);
    runtime.StepFrames(1);
    EXPECT_EQ(ball.GetTransform().GetPosition(), at);
    EXPECT_EQ(Below(at), "Ball");
    if (at != glm::vec3(0, 0, 0)) {
        EXPECT_EQ(Below({0, 0, 0}), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SyncMove,
    ::testing::Values(
        MoveCase{"Teleported",
                 [](SyncMove&, SceneObject& ball) {
                     ball.GetTransform().SetPosition({20, 0, 0});
                     return glm::vec3(20, 0, 0);
                 }},
        MoveCase{"MovedAndBackInOneFrame",
                 [](SyncMove&, SceneObject& ball) {
                     ball.GetTransform().SetPosition({20, 0, 0});
                     ball.GetTransform().SetPosition({0, 0, 0});
                     return glm::vec3(0, 0, 0);
                 }},
        MoveCase{"MovedByItsGrandparent",
                 [](SyncMove& s, SceneObject& ball) {
                     SceneObject& grandparent = s.Place("Grandparent", {0, 0, 0});
                     SceneObject& parent = s.runtime.CreateObject("Parent", &grandparent.GetTransform());
                     ball.GetTransform().SetParent(&parent.GetTransform());
                     s.runtime.StepFrames(1);
                     grandparent.GetTransform().SetPosition({0, 0, 20});
                     return glm::vec3(0, 0, 20);
                 }},
        MoveCase{"ReparentedKeepingItsLocalPose",
                 [](SyncMove& s, SceneObject& ball) {
                     SceneObject& parent = s.Place("Parent", {-20, 0, 0});
                     s.runtime.StepFrames(1);
                     ball.GetTransform().SetParent(&parent.GetTransform(), false);
                     return glm::vec3(-20, 0, 0);
                 }},
        MoveCase{"MovedByAParentItWasGivenWithItsOwnParent",
                 // The parent is re-parented with the ball below it: the new grandparent's moves reach it.
                 [](SyncMove& s, SceneObject& ball) {
                     SceneObject& parent = s.Place("Parent", {0, 0, 0});
                     ball.GetTransform().SetParent(&parent.GetTransform());
                     SceneObject& grandparent = s.Place("Grandparent", {0, 0, 0});
                     s.runtime.StepFrames(1);
                     parent.GetTransform().SetParent(&grandparent.GetTransform());
                     s.runtime.StepFrames(1);
                     grandparent.GetTransform().SetPosition({15, 0, 5});
                     return glm::vec3(15, 0, 5);
                 }},
        MoveCase{"TakenFromAParentThatMovesOnWithoutIt",
                 [](SyncMove& s, SceneObject& ball) {
                     SceneObject& parent = s.Place("Parent", {0, 0, 0});
                     ball.GetTransform().SetParent(&parent.GetTransform());
                     s.runtime.StepFrames(1);
                     ball.GetTransform().SetParent(nullptr);
                     parent.GetTransform().SetPosition({0, 0, 30});
                     return glm::vec3(0, 0, 0);
                 }},
        MoveCase{"MovedWhileSwitchedOff",
                 [](SyncMove& s, SceneObject& ball) {
                     ball.SetActive(false);
                     s.runtime.StepFrames(1);
                     ball.GetTransform().SetPosition({0, 0, -20});
                     s.runtime.StepFrames(1);
                     ball.SetActive(true);
                     return glm::vec3(0, 0, -20);
                 }},
        MoveCase{"MovedAfterItsColliderWasSwitchedOffAndOn",
                 [](SyncMove& s, SceneObject& ball) {
                     ball.GetComponent<SphereCollider>()->SetEnabled(false);
                     ball.GetComponent<SphereCollider>()->SetEnabled(true);
                     s.runtime.StepFrames(1);
                     ball.GetTransform().SetPosition({0, 0, -20});
                     return glm::vec3(0, 0, -20);
                 }},
        MoveCase{"MovedWithItsSimulatingBody",
                 // A kinematic body follows its object like a collider.
                 [](SyncMove& s, SceneObject& ball) {
                     s.Add<RigidBody>(ball).SetIsKinematic(true);
                     s.runtime.StepFrames(1);
                     ball.GetTransform().SetPosition({-5, 0, -5});
                     return glm::vec3(-5, 0, -5);
                 }}));

TEST_F(Sync, ObjectsDestroyedAfterMovingAreNeverRead) {
    // Run under the address sanitizer, a read of a freed entry fails here.
    SceneObject& parent = Place("Parent", {0, 0, 0});
    SceneObject& child = Ball("Child", {0, 0, 0}, &parent.GetTransform());
    SceneObject& root = Ball("Root", {10, 0, 0});
    SceneObject& kept = Ball("Kept", {20, 0, 0});
    runtime.StepFrames(2);
    parent.GetTransform().SetPosition({0, 0, 5}); // lists the child below it
    root.GetTransform().SetPosition({10, 0, 5});
    kept.GetTransform().SetPosition({20, 0, 5});
    runtime.Destroy(parent);
    runtime.Destroy(root);
    runtime.StepFrames(2);
    EXPECT_EQ(Below({0, 0, 5}), "");
    EXPECT_EQ(Below({10, 0, 5}), "");
    EXPECT_EQ(Below({20, 0, 5}), "Kept");
    (void)child;
    EXPECT_EQ(Errors(), 0);
}

} // namespace
