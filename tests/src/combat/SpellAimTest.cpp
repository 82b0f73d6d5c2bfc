/*
 * Drives the aiming of the placed area spell with made-up touches and checks where the indicator
 * goes and which point the cast is given. The constructor lays the ground and starts the aiming,
 * so a test begins with the spell already being aimed. World points are projected through the
 * camera to screen positions and pushed as touches, and a following StepFrame lets the game react.
 * Results are read from the indicator's transform, from areaLocation and from the fixture's slot
 * and flags.
 */
#include "engine/input/InputSystem.h"
#include "engine/physics/PlaneCollider.h"
#include "tests/src/combat/SpellFixture.h"

#include <gtest/gtest.h>

namespace {

using spelltest::SpellFixture;

// The placed area spell aimed by touch over a ground plane, the camera looking straight down at the player.
class SpellAim : public ::testing::Test {
protected:
    SpellAim() {
        engine::SceneObject& ground = f.runtime.CreateObject("Ground");
        ground.AddComponent<engine::PlaneCollider>().SetSize({200.0f, 200.0f});
        f.runtime.StepFrame();
        f.descentTears.Aim(*f.fsm);
    }

    glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(f.camera->WorldToScreenPoint(world)); }
    // Touches pushed before the same StepFrame reach the game in one frame, which the two-finger
    // test relies on.
    void Touch(int finger, engine::TouchAction action, glm::vec3 world) {
        input.PushTouch(finger, action, Screen(world));
    }
    glm::vec3 Indicator() const { return f.caster->strikeIndicator->GetTransform().GetPosition(); }
    static void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    }

    // Must stay declared before input, which is initialised from its runtime; members are
    // initialised in the order of declaration.
    SpellFixture f;
    engine::InputSystem& input = f.runtime.GetSystem<engine::InputSystem>();
};

TEST_F(SpellAim, OneTouchPlacesTheIndicatorAndItsEndCastsThere) {
    Touch(1, engine::TouchAction::Down, {3.0f, 0.0f, 2.0f});
    f.runtime.StepFrame();
    Touch(1, engine::TouchAction::Move, {3.0f, 0.0f, 4.0f});
    f.runtime.StepFrame();
    ExpectNear(Indicator(), {3.0f, 0.0f, 4.0f});
    Touch(1, engine::TouchAction::Up, {3.0f, 0.0f, 4.0f});
    f.runtime.StepFrame();
    ExpectNear(f.descentTears.areaLocation, {3.0f, 0.0f, 4.0f});
    EXPECT_FALSE(f.SlotFree()) << "the end of the touch called the spell";
    EXPECT_TRUE(f.movementLock.value);
}

TEST_F(SpellAim, WithTwoTouchesOnlyTheSecondAims) {
    Touch(1, engine::TouchAction::Down, {-2.0f, 0.0f, 0.0f});
    Touch(2, engine::TouchAction::Down, {2.0f, 0.0f, 1.0f});
    f.runtime.StepFrame();
    f.runtime.StepFrame(); // both stationary: the second one places the indicator
    ExpectNear(Indicator(), {2.0f, 0.0f, 1.0f});
    // The first finger moves while the second rests, so an indicator that followed whichever touch
    // moved would leave (2, 0, 1).
    Touch(1, engine::TouchAction::Move, {-4.0f, 0.0f, -4.0f});
    f.runtime.StepFrame();
    ExpectNear(Indicator(), {2.0f, 0.0f, 1.0f});
}

TEST_F(SpellAim, ATapWithoutAMoveGivesTheStoredPointAndACancelledTouchCallsNothing) {
    Touch(1, engine::TouchAction::Down, {3.0f, 0.0f, 3.0f});
    f.runtime.StepFrame();
    Touch(1, engine::TouchAction::Cancel, {3.0f, 0.0f, 3.0f});
    f.runtime.StepFrame();
    EXPECT_TRUE(f.SlotFree());
    EXPECT_TRUE(f.aimFlag.value) << "the aiming goes on with the next touch";

    // A new finger goes straight down without another Aim call, which shows that the cancelled
    // touch left the aiming active.
    Touch(2, engine::TouchAction::Down, {3.0f, 0.0f, 3.0f});
    f.runtime.StepFrame();
    Touch(2, engine::TouchAction::Up, {3.0f, 0.0f, 3.0f});
    f.runtime.StepFrame();
    EXPECT_EQ(f.descentTears.areaLocation, glm::vec3(0.0f)) << "nothing was aimed yet";
    EXPECT_FALSE(f.SlotFree());
}

TEST_F(SpellAim, AHitBeyondRangeMovesNothingAndAnIndicatorAtTheRangeStays) {
    // Range 8 from the player at the origin.
    f.caster->strikeIndicator->GetTransform().SetPosition({8.0f, 0.0f, 0.0f});
    Touch(1, engine::TouchAction::Down, {0.0f, 0.0f, 9.0f});
    // The second frame matters: the touch is stationary by then, and a frame with just the Down
    // places nothing. The hit is 9 away, past the range of 8, while the indicator sits at exactly
    // 8 and so does not count as beyond it.
    f.runtime.StepFrame();
    f.runtime.StepFrame();
    EXPECT_EQ(Indicator(), glm::vec3(8.0f, 0.0f, 0.0f));
}

TEST_F(SpellAim, AnIndicatorLeftBeyondRangeIsPulledBackTowardTheHitAtTheCastersHeight) {
    f.player->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    f.caster->strikeIndicator->GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
    Touch(1, engine::TouchAction::Down, {0.0f, 0.0f, 20.0f});
    f.runtime.StepFrame();
    f.runtime.StepFrame();
    // Toward the ground hit (0, 0, 20) from (0, 2, 0): the indicator on the ground at the range's reach.
    const glm::vec3 direction = glm::normalize(glm::vec3(0.0f, -2.0f, 20.0f));
    // The direction's length before normalising is about 20.1, so reach is about (0, 1.2, 7.96).
    // The indicator takes its x and z but lies at height 0, while areaLocation keeps the height of
    // 1.2.
    const glm::vec3 reach = glm::vec3(0.0f, 2.0f, 0.0f) + direction * 8.0f;
    ExpectNear(Indicator(), {reach.x, 0.0f, reach.z});
    Touch(1, engine::TouchAction::Up, {0.0f, 0.0f, 20.0f});
    f.runtime.StepFrame();
    ExpectNear(f.descentTears.areaLocation, reach);
}

} // namespace
