// The shared generator's ranges at their ends, and its determinism.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace {

// Draws many values from seeded generators and checks that integer ranges leave out their second
// bound, float ranges may reach both, and equal seeds give equal sequences.
TEST(RandomTest, IntegerRangesExcludeTheUpperEnd) {
    engine::Random random(7);
    bool sawMin = false;
    bool sawTop = false;
    for (int i = 0; i < 10000; ++i) {
        const int value = random.Range(3, 6);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 6);
        sawMin |= value == 3;
        sawTop |= value == 5;
    }
    EXPECT_TRUE(sawMin && sawTop);
    EXPECT_EQ(random.Range(4, 4), 4);
    // With the bounds reversed the first is still included and the second still left out: 6 to 3
    // gives 4, 5 or 6.
    for (int i = 0; i < 1000; ++i) {
        const int reversed = random.Range(6, 3);
        ASSERT_GT(reversed, 3);
        ASSERT_LE(reversed, 6);
    }
    // The width of this range, 4294967295, does not fit in a signed 32-bit int.
    const int wide = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(engine::Random::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(engine::Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // The upper 24 bits are one below their maximum here, so the result must already be under 1.
    EXPECT_LT(engine::Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
    engine::Random random(11);
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Range(-2.0f, 3.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 3.0f);
    }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    engine::Random a(42);
    engine::Random b(42);
    engine::Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

} // namespace
