/*
 * Runs rigid bodies in a live scene and checks their pose and velocity after a stretch of
 * simulated time. A test builds its objects, steps the runtime or the physics system directly,
 * then reads the results back from the body and its transform. Control passes both ways: code
 * moves a transform and the body follows, or a step moves the body and its transform is written.
 * Values that must come through unchanged are compared exactly, while those that depend on the
 * step length get a tolerance.
 */
#include "engine/physics/RigidBody.h"

#include "PhysicsScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class Bodies : public physics_test::PhysicsScene {
protected:
    // Gravity stays on unless the test turns it off. The ball's radius is 0.5, as its resting
    // height in the ground test shows.
    RigidBody& Ball(const std::string& name, const glm::vec3& at, float mass = 1.0f) {
        SceneObject& object = Place(name, at);
        Add<SphereCollider>(object);
        auto& body = Add<RigidBody>(object);
        body.SetMass(mass);
        return body;
    }
    float Y(const RigidBody& body) const { return body.GetTransform().GetPosition().y; }
};

TEST_F(Bodies, VelocityChangeIgnoresMassWhileImpulseDoesNot) {
    std::vector<RigidBody*> changed;
    std::vector<RigidBody*> pushed;
    for (const float mass : {0.5f, 1.0f, 20.0f}) {
        // size() is read before the push_back, so the three pairs stand at y 0, 10 and 20, with
        // the pushed balls 20 along z from the others. No two balls can touch and disturb a
        // velocity.
        RigidBody& a = Ball("Changed", {0, 10.0f * changed.size(), 0}, mass);
        a.SetUseGravity(false);
        a.AddForce({3, 0, 0}, ForceMode::VelocityChange);
        changed.push_back(&a);
        RigidBody& b = Ball("Pushed", {0, 10.0f * pushed.size(), 20}, mass);
        b.SetUseGravity(false);
        b.AddForce({3, 0, 0}, ForceMode::Impulse);
        pushed.push_back(&b);
    }
    runtime.StepSeconds(1.0);
    for (size_t i = 0; i < changed.size(); ++i) {
        EXPECT_EQ(changed[i]->Velocity(), glm::vec3(3, 0, 0));
        EXPECT_EQ(changed[i]->GetTransform().GetPosition().x, changed[0]->GetTransform().GetPosition().x);
        // An impulse of 3 gives 3 / mass: 6 for mass 0.5, 3 for mass 1 and 0.15 for mass 20.
        EXPECT_NEAR(pushed[i]->Velocity().x, 3.0f / pushed[i]->Mass(), 1e-5f);
    }
    EXPECT_GT(changed[0]->GetTransform().GetPosition().x, 2.5f);
}

TEST_F(Bodies, GravityPullsOnlyBodiesThatUseIt) {
    RigidBody& falling = Ball("Falling", {0, 100, 0});
    RigidBody& floating = Ball("Floating", {5, 100, 0});
    floating.SetUseGravity(false);
    // Gravity is left on here, so being kinematic is all that holds this body up.
    RigidBody& kinematic = Ball("Kinematic", {10, 100, 0});
    kinematic.SetIsKinematic(true);
    runtime.StepSeconds(1.0);
    // About half of g over a second, less the step's discreteness.
    EXPECT_NEAR(Y(falling), 100.0f - 4.9f, 0.3f);
    EXPECT_NEAR(falling.Velocity().y, -9.81f, 0.25f);
    EXPECT_EQ(Y(floating), 100.0f);
    EXPECT_EQ(Y(kinematic), 100.0f);
}

TEST_F(Bodies, RestOnTheGroundUnlessCollisionsAreOff) {
    Add<PlaneCollider>(Place("Ground", {0, 0, 0})).SetSize({100, 100});
    RigidBody& resting = Ball("Resting", {0, 2, 0});
    RigidBody& ghost = Ball("Ghost", {5, 2, 0});
    ghost.SetDetectCollisions(false);
    runtime.StepSeconds(2.0);
    EXPECT_NEAR(Y(resting), 0.5f, 0.05f);
    // Free fall for 2 s covers about 19.6 and takes the ghost to about -17.6; the bound just has
    // to tell that from resting on the plane.
    EXPECT_LT(Y(ghost), -5.0f);
}

TEST_F(Bodies, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    SceneObject& pusher = Place("Pusher", {-2, 0, 0});
    Add<BoxCollider>(pusher);
    Add<RigidBody>(pusher).SetIsKinematic(true);
    RigidBody& ball = Ball("Ball", {0, 0, 0});
    ball.SetUseGravity(false);
    for (int i = 0; i < 60; ++i) {
        // The last pass has i = 59 and puts the pusher at -2 + 0.05 * 59 = 0.95, the value checked
        // below. The move comes before the frame so that this frame can take it in.
        pusher.GetTransform().SetPosition({-2.0f + 0.05f * i, 0, 0});
        runtime.StepFrame();
    }
    EXPECT_NEAR(pusher.GetTransform().GetPosition().x, 0.95f, 1e-5f);
    EXPECT_GT(ball.GetTransform().GetPosition().x, 1.3f);
}

TEST_F(Bodies, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    RigidBody& ball = Ball("Ball", {0, 0, 0});
    ball.SetUseGravity(false);
    ball.SetVelocity({0, 0, 1});
    runtime.StepSeconds(0.5);
    ball.GetTransform().SetPosition({50, 0, 0});
    runtime.StepSeconds(0.5);
    const glm::vec3 at = ball.GetTransform().GetPosition();
    EXPECT_EQ(at.x, 50.0f);
    // The teleport also put z back to 0, so just the second half second counts: 1 * 0.5 = 0.5. Had
    // the earlier travel been kept, z would be near 1.
    EXPECT_GT(at.z, 0.4f);
    EXPECT_LT(at.z, 0.6f);
    EXPECT_EQ(ball.Velocity(), glm::vec3(0, 0, 1));
}

TEST_F(Bodies, ABodyAtRestLeavesItsObjectUntouchedWhileAMovingOneWritesItsPose) {
    RigidBody& resting = Ball("Resting", {0, 0, 0});
    resting.SetUseGravity(false);
    RigidBody& moving = Ball("Moving", {10, 0, 0});
    moving.SetUseGravity(false);
    moving.SetVelocity({1, 0, 0});
    Steps(3);
    PhysicsSystem& physics = runtime.GetSystem<PhysicsSystem>();
    physics.SyncTransforms(); // clears the flags of what the last step wrote
    // Stepped by hand, so that the flags read below are the ones this step set, with no further
    // sync in between to clear them.
    physics.Step(runtime.FixedDeltaTime());
    EXPECT_FALSE(resting.GetTransform().HasChanged());
    EXPECT_TRUE(moving.GetTransform().HasChanged());
    EXPECT_EQ(resting.GetTransform().GetPosition(), glm::vec3(0, 0, 0));
}

TEST_F(Bodies, ABodyAtRestMovedAwayAndBackStandsWhereItsObjectIs) {
    // Nothing is written back while the body rests, so the pose the sync compares with must follow every
    // move by code, or the move back would be taken for the body's own pose and lost.
    RigidBody& ball = Ball("Ball", {0, 0, 0});
    ball.SetUseGravity(false);
    Steps(2);
    ball.GetTransform().SetPosition({20, 0, 0});
    // These steps let the sync carry the body to x 20. Without them both moves would fall into one
    // sync, which would see no change of place.
    Steps(2);
    ball.GetTransform().SetPosition({0, 0, 0});
    Steps(2);
    RaycastHit hit;
    EXPECT_TRUE(runtime.GetSystem<PhysicsSystem>().Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f));
    EXPECT_EQ(hit.collider.Get(), ball.GetObject().GetComponent<Collider>());
    EXPECT_EQ(ball.GetTransform().GetPosition(), glm::vec3(0, 0, 0));
}

TEST_F(Bodies, BodyWithoutColliderStillMovesAndTakesOneWhenAdded) {
    SceneObject& object = Place("Bare", {0, 10, 0});
    auto& body = Add<RigidBody>(object);
    runtime.StepSeconds(0.5);
    EXPECT_LT(Y(body), 10.0f);
    auto& sphere = Add<SphereCollider>(object);
    EXPECT_EQ(sphere.AttachedRigidBody(), &body);
    sphere.SetEnabled(false);
    EXPECT_EQ(sphere.AttachedRigidBody(), nullptr);
    // The sphere is off again, so from here the body must go on falling without a collider.
    const float before = Y(body);
    runtime.StepSeconds(0.5);
    EXPECT_LT(Y(body), before);
}

TEST_F(Bodies, SwitchesMadeWhileDisabledApplyWhenEnabled) {
    RigidBody& ball = Ball("Ball", {0, 10, 0});
    ball.SetEnabled(false);
    ball.SetIsKinematic(true);
    ball.SetVelocity({1, 0, 0});
    ball.SetEnabled(true);
    // Kinematic, the ball must stay exactly in place despite gravity and a velocity of 1. That
    // velocity, set while it was disabled, then carries it about 0.5 once it is dynamic.
    runtime.StepSeconds(0.5);
    EXPECT_EQ(ball.GetTransform().GetPosition(), glm::vec3(0, 10, 0));
    ball.SetIsKinematic(false);
    ball.SetUseGravity(false);
    runtime.StepSeconds(0.5);
    EXPECT_GT(ball.GetTransform().GetPosition().x, 0.4f);
}

TEST_F(Bodies, AMovingBodyKeepsItsVelocitiesAndForcesThroughSettingChanges) {
    RigidBody& ball = Ball("Ball", {0, 10, 0});
    ball.SetVelocity({2, 0, 0});
    ball.SetAngularVelocity({0, 1, 0});
    runtime.StepSeconds(0.2);
    const glm::vec3 falling = ball.Velocity();
    EXPECT_LT(falling.y, -1.0f);
    ball.SetMass(3.0f); // out of the world and back in
    EXPECT_EQ(ball.Velocity(), falling);
    EXPECT_EQ(ball.AngularVelocity(), glm::vec3(0, 1, 0));
    ball.SetUseGravity(false);
    // Clears the falling speed, so that y starts from 0 and shows nothing but the forces below.
    ball.SetVelocity({2, 0, 0});

    // A force given while kinematic waits for the body to move; one given while moving is spent in one step.
    PhysicsSystem& physics = runtime.GetSystem<PhysicsSystem>();
    constexpr float kStep = 0.02f;
    ball.SetIsKinematic(true);
    EXPECT_EQ(ball.Velocity(), glm::vec3(2, 0, 0));
    ball.AddForce({0, 30, 0}, ForceMode::Acceleration);
    physics.Step(kStep);
    ball.SetIsKinematic(false);
    physics.Step(kStep);
    // 30 * 0.02 = 0.6 although the mass is 3, since Acceleration leaves mass out.
    EXPECT_NEAR(ball.Velocity().y, 30.0f * kStep, 1e-4f);
    ball.AddForce({0, -30, 0}, ForceMode::Acceleration);
    ball.AddForce({0, -30, 0}, ForceMode::Acceleration);
    physics.Step(kStep);
    // Both forces add up: 0.6 - 2 * 30 * 0.02 = -0.6. The next step has no force left to apply and
    // must keep that value.
    EXPECT_NEAR(ball.Velocity().y, -30.0f * kStep, 1e-4f);
    physics.Step(kStep);
    EXPECT_NEAR(ball.Velocity().y, -30.0f * kStep, 1e-4f);
    EXPECT_EQ(ball.Velocity().x, 2.0f);
}

TEST_F(Bodies, RejectsUnusableMass) {
    RigidBody& ball = Ball("Ball", {0, 0, 0});
    EXPECT_THROW(ball.SetMass(0.0f), ArgumentError);
    // NaN compares false with every number, so a plain test for mass <= 0 would let it in.
    EXPECT_THROW(ball.SetMass(NAN), ArgumentError);
    EXPECT_THROW(ball.SetVelocity({INFINITY, 0, 0}), ArgumentError);
    // A refused mass leaves the old one in place.
    EXPECT_EQ(ball.Mass(), 1.0f);
}

} // namespace
