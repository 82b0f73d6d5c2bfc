// The maths helpers against values worked out by hand, with the wrap-around at 0/360 degrees and the
// zero-length edges the controllers hit.
#include "engine/core/Maths.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace engine::Maths;

TEST(MathsTest, LerpClampsItsParameterAndLerpUnclampedDoesNot) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, 0.25f), 3.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 6.0f, 3.0f), 6.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 6.0f, 1.5f), 8.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 6.0f, -0.5f), 0.0f);
    EXPECT_EQ(Lerp(glm::vec3(0, 2, 4), glm::vec3(4, 2, 0), 2.0f), glm::vec3(4, 2, 0));
    EXPECT_EQ(LerpUnclamped(glm::vec3(0, 0, 0), glm::vec3(2, 4, 6), 0.5f), glm::vec3(1, 2, 3));
}

TEST(MathsTest, RepeatWrapsIntoItsLength) {
    struct Case {
        float t, length, expected;
    };
    const Case cases[] = {{370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}, {720.0f, 360.0f, 0.0f},
                          {0.0f, 360.0f, 0.0f},    {2.5f, 1.0f, 0.5f},       {-0.25f, 1.0f, 0.75f},
                          {5.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.expected) << c.t << " in " << c.length;
    }
    // Just below a multiple the division rounds up; the result must still lie inside [0, length).
    const float nearlyZero = Repeat(-1e-7f, 360.0f);
    EXPECT_GE(nearlyZero, 0.0f);
    EXPECT_LT(nearlyZero, 360.0f);
}

TEST(MathsTest, DeltaAngleTakesTheShorterWayAcrossZero) {
    struct Case {
        float current, target, expected;
    };
    const Case cases[] = {{350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
                          {180.0f, 0.0f, 180.0f}, {0.0f, 190.0f, -170.0f}, {-720.0f, 30.0f, 30.0f},
                          {90.0f, 90.0f, 0.0f},   {0.0f, 540.0f, 180.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.expected) << c.current << " -> " << c.target;
    }
}

TEST(MathsTest, MoveTowardsStepsWithoutPassingTheTarget) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, 10.0f, -1.0f), 4.0f);
    EXPECT_EQ(MoveTowards(glm::vec3(0, 0, 0), glm::vec3(3, 0, 4), 2.5f), glm::vec3(1.5f, 0, 2.0f));
    EXPECT_EQ(MoveTowards(glm::vec3(0, 0, 0), glm::vec3(3, 0, 4), 6.0f), glm::vec3(3, 0, 4));
    EXPECT_EQ(MoveTowards(glm::vec3(1, 1, 1), glm::vec3(1, 1, 1), 0.0f), glm::vec3(1, 1, 1));
}

TEST(MathsTest, SmoothDampFollowsTheCriticallyDampedSpring) {
    // Smooth time 1 s, step 0.1 s: omega 2, decay 1 / (1 + 0.2 + 0.48*0.04 + 0.235*0.008) = 0.8189472.
    float velocity = 0.0f;
    EXPECT_NEAR(SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f), 0.1726341f, 1e-5f);
    EXPECT_NEAR(velocity, 3.2757886f, 1e-5f);

    // The speed limit shortens the spring: at most 2 units/s over a smooth time of 1 s is a target 2 away.
    velocity = 0.0f;
    EXPECT_NEAR(SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f, 2.0f), 2.0f - 2.4f * 0.8189472f, 1e-5f);

    // Left to run, it settles on the target without ever passing it.
    velocity = 0.0f;
    float value = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-4f);
}

TEST(MathsTest, SmoothDampWithNoSmoothTimeOrNoStepIsSafe) {
    float velocity = 5.0f;
    EXPECT_FLOAT_EQ(SmoothDamp(1.0f, 4.0f, velocity, 0.0f, 0.5f), 4.0f);
    EXPECT_FLOAT_EQ(velocity, 6.0f);
    velocity = 0.0f;
    EXPECT_FLOAT_EQ(SmoothDamp(1.0f, 4.0f, velocity, 0.0f, 0.5f, 2.0f), 2.0f);
    velocity = 7.0f;
    EXPECT_FLOAT_EQ(SmoothDamp(1.0f, 4.0f, velocity, 0.3f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(velocity, 7.0f);
    velocity = 0.0f;
    EXPECT_FLOAT_EQ(SmoothDampAngle(350.0f, 10.0f, velocity, -1.0f, 0.1f), 370.0f);
    EXPECT_FALSE(std::isnan(velocity));
}

TEST(MathsTest, SmoothDampAngleTurnsTheShortWayAroundTheCircle) {
    // From 350 to 10 degrees is +20, not -340: the same spring on a target of 370.
    float velocity = 0.0f;
    EXPECT_NEAR(SmoothDampAngle(350.0f, 10.0f, velocity, 1.0f, 0.1f), 350.3452681f, 1e-4f);
    EXPECT_NEAR(velocity, 6.5515773f, 1e-4f);
    velocity = 0.0f;
    EXPECT_LT(SmoothDampAngle(10.0f, 350.0f, velocity, 1.0f, 0.1f), 10.0f);
    EXPECT_LT(velocity, 0.0f);
}

TEST(MathsTest, RoundingsSettleHalvesTheirOwnWay) {
    struct Case {
        float value, toEven, awayFromZero;
    };
    const Case cases[] = {{2.5f, 2.0f, 3.0f},
                          {3.5f, 4.0f, 4.0f},
                          {-2.5f, -2.0f, -3.0f},
                          {-3.5f, -4.0f, -4.0f},
                          {0.5f, 0.0f, 1.0f},
                          {-0.5f, -0.0f, -1.0f},
                          {1.4f, 1.0f, 1.0f},
                          {1.6f, 2.0f, 2.0f},
                          {-1.6f, -2.0f, -2.0f},
                          {1234.5f, 1234.0f, 1235.0f},
                          {8388609.0f, 8388609.0f, 8388609.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToEven(c.value), c.toEven) << c.value;
        EXPECT_EQ(RoundHalfAwayFromZero(c.value), c.awayFromZero) << c.value;
    }
    EXPECT_EQ(RoundHalfAwayFromZero(-2.5), -3.0);
    EXPECT_TRUE(std::isnan(RoundToEven(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(RoundToEven(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
    // Three decimals the way the walking controller takes them: 0.0625 s is 62.5 ms, which goes to the
    // even 62.
    EXPECT_FLOAT_EQ(RoundToEven(0.0625f * 1000.0f) / 1000.0f, 0.062f);
}

} // namespace
