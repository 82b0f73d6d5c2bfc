/*
 * Drives a character controller over a large plane and checks where it ends up. The fixture builds
 * the ground and the player, tests add obstacles with Box, and Walk alternates one runtime frame
 * with one Move. Expected positions follow from the capsule's size: its radius of 0.5 keeps the
 * player's origin that far from any wall face. Gravity plays no part unless a test asks for
 * downward motion or adds a body.
 */
#include "engine/physics/CharacterController.h"

#include "PhysicsScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class Walking : public physics_test::PhysicsScene {
protected:
    // The centre is raised by 1, half the capsule's height, so the object's own position is at the
    // feet and y = 0 means standing on the ground.
    Walking() {
        Add<PlaneCollider>(Place("Ground", {0, 0, 0})).SetSize({100, 100});
        SceneObject& player = Place("Player", {0, 0, 0});
        controller = &Add<CharacterController>(player);
        controller->SetCenter({0, 1, 0});
    }
    BoxCollider& Box(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        auto& box = Add<BoxCollider>(Place(name, center));
        box.SetSize(size);
        return box;
    }
    // Walks at that velocity for a number of frames, one move per frame as a walking controller does.
    void Walk(const glm::vec3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The frame is stepped first, so DeltaTime belongs to the frame just run. Move takes a
            // displacement, not a velocity, hence the product. Sixty frames make one second.
            runtime.StepFrame();
            controller->Move(velocity * runtime.DeltaTime());
        }
    }
    glm::vec3 At() const { return controller->GetTransform().GetPosition(); }

    // Points at a component that the runtime's player object owns. It is set in the constructor
    // and stays valid as long as no test destroys the player.
    CharacterController* controller = nullptr;
};

TEST_F(Walking, StopsAtAWall) {
    Box("Wall", {3, 1, 0}, {1, 2, 10}); // its near face at x = 2.5
    // Unhindered, this would end at x = 4. The wall's face at 2.5 less the radius of 0.5 gives 2.
    Walk({4, 0, 0}, 60);
    EXPECT_NEAR(At().x, 2.0f, 0.02f);
    // The tolerance above would also accept a slight overlap with the wall, and this line rules
    // that out.
    EXPECT_LE(At().x, 2.0f);
    EXPECT_NEAR(At().y, 0.0f, 0.01f);
    // The velocity reported is the motion achieved, not the one asked for.
    EXPECT_NEAR(controller->Velocity().x, 0.0f, 0.05f);
}

TEST_F(Walking, SlidesAlongAWallItMeetsAtAnAngle) {
    Box("Wall", {3, 1, 0}, {1, 2, 40});
    Walk({3, 0, 3}, 60); // a second: three metres along z whatever the wall does to x
    EXPECT_NEAR(At().x, 2.0f, 0.02f);
    EXPECT_NEAR(At().z, 3.0f, 0.05f);
    EXPECT_NEAR(controller->Velocity().z, 3.0f, 0.05f);
}

TEST_F(Walking, SlidesIntoACornerAndStays) {
    Box("WallX", {3, 1, 0}, {1, 2, 10});
    Box("WallZ", {0, 1, 3}, {10, 2, 1});
    // Each wall's near face is at 2.5. Sliding along one must not carry the capsule through the
    // other, so both axes stop at 2 instead of 3.
    Walk({3, 0, 3}, 60);
    EXPECT_NEAR(At().x, 2.0f, 0.02f);
    EXPECT_NEAR(At().z, 2.0f, 0.02f);
}

TEST_F(Walking, KeepsToTheGroundAndReportsItsVelocity) {
    Walk({2, 0, 0}, 10);
    const float height = At().y;
    EXPECT_NEAR(height, 0.0f, 0.01f); // a skin's width above the ground
    Walk({2, 0, 0}, 20);
    // The comparison is exact on purpose: once settled, the height may not creep by even a
    // rounding error from frame to frame.
    EXPECT_EQ(At().y, height);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(controller->Velocity().x, 2.0f, 1e-4f);
    // Thirty frames are half a second, which at 2 units a second gives x = 1.
    EXPECT_NEAR(At().x, 1.0f, 1e-3f);
}

TEST_F(Walking, ClimbsAStepAndComesDownTheOtherSide) {
    Box("Step", {3, 0.1f, 0}, {2, 0.2f, 10}); // top at 0.2, below the step offset
    Walk({2, 0, 0}, 90);                      // onto it (x = 3)
    EXPECT_NEAR(At().y, 0.2f, 0.01f);
    // Walk asks for no downward motion, so coming down from the step is the controller's own
    // doing. It follows such small drops, but the test that starts it at height 5 shows that it
    // does not fall.
    Walk({2, 0, 0}, 60); // and off again (x = 5)
    EXPECT_NEAR(At().x, 5.0f, 0.05f);
    EXPECT_NEAR(At().y, 0.0f, 0.02f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(Walking, WallsTallerThanTheStepStopIt) {
    Box("Ledge", {3, 0.25f, 0}, {2, 0.5f, 10});
    Walk({2, 0, 0}, 90);
    // The ledge begins at x = 2, so the capsule stops at 2 - 0.5 = 1.5. It may not be lifted even
    // partly, which the height check confirms.
    EXPECT_NEAR(At().x, 1.5f, 0.02f);
    EXPECT_NEAR(At().y, 0.0f, 0.02f);
}

TEST_F(Walking, HasNoBodyAndDoesNotFall) {
    controller->GetTransform().SetPosition({0, 5, 0});
    Walk({1, 0, 0}, 30);
    EXPECT_EQ(controller->AttachedRigidBody(), nullptr);
    EXPECT_EQ(controller->GetObject().GetComponent<RigidBody>(), nullptr);
    // Exact again: without a body nothing pulls the controller down, so horizontal moves must
    // leave y untouched.
    EXPECT_EQ(At().y, 5.0f);
    EXPECT_FALSE(controller->IsGrounded());
    // Asked to go down, it stops on the ground.
    Walk({0, -10, 0}, 60);
    EXPECT_NEAR(At().y, 0.0f, 0.02f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(Walking, IsPushedOutOfWhatMovedIntoIt) {
    BoxCollider& crate = Box("Crate", {5, 1, 0}, {1, 2, 1});
    // Standing still for two frames lets the world take in the crate at its first place before it
    // is moved.
    Walk({0, 0, 0}, 2);
    crate.GetTransform().SetPosition({0.6f, 1, 0}); // overlaps the capsule by 0.4
    // The move has no x part, so any change in x comes from being pushed out. The crate's face is
    // at 0.1 and the capsule reaches to 0.5, which means about 0.4 to the left.
    Walk({0, 0, 0.01f}, 1);
    EXPECT_LT(At().x, -0.39f);
}

TEST_F(Walking, TriggersSeeItWithoutStoppingIt) {
    SceneObject& zone = Place("Zone", {2, 1, 0});
    Add<BoxCollider>(zone).SetIsTrigger(true);
    auto& log = Add<physics_test::ContactRecorder>(zone);
    Walk({2, 0, 0}, 60);
    // One entry shows that the contact is reported on entering and not again for each frame spent
    // inside.
    EXPECT_EQ(log.entered, std::vector<std::string>{"Player"});
    EXPECT_NEAR(At().x, 2.0f, 1e-3f);
}

TEST_F(Walking, BodiesLandOnItAndStopIt) {
    SceneObject& ball = Place("Ball", {0, 5, 0});
    Add<SphereCollider>(ball);
    auto& body = Add<RigidBody>(ball);
    // The ball falls from 5 to 2.5, the capsule's height of 2 plus the ball's radius of 0.5. That
    // takes about 0.7 seconds, and the 90 frames leave the rest for settling.
    Walk({0, 0, 0}, 90);
    EXPECT_NEAR(body.GetTransform().GetPosition().y, 2.5f, 0.05f); // on the capsule's top, not through it
    EXPECT_NEAR(At().y, 0.0f, 0.01f);                              // which it did not push down

    SceneObject& crate = Place("Crate", {3, 1, 0});
    Add<BoxCollider>(crate);
    // A kinematic body is not moved by contacts, so the controller has to stop at the crate's face
    // at 2.5 and cannot shove it along.
    Add<RigidBody>(crate).SetIsKinematic(true);
    Walk({2, 0, 0}, 60);
    EXPECT_NEAR(At().x, 2.0f, 0.02f);
}

TEST_F(Walking, InactiveControllerRefusesToMove) {
    controller->SetEnabled(false);
    EXPECT_THROW(controller->Move({1, 0, 0}), InvalidOperationError);
    controller->SetEnabled(true);
    // The controller is enabled again first, so this exception can only come from the NaN. The
    // move after it shows that a refused call leaves the controller usable.
    EXPECT_THROW(controller->Move({NAN, 0, 0}), ArgumentError);
    EXPECT_NO_THROW(controller->Move({1, 0, 0}));
}

} // namespace
