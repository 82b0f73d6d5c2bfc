/*
 * Checks how a damage value becomes a band, how an amount is drawn from it and when a hit is
 * critical. Spread turns the exact damage into a minimum and a maximum, Roll decides on a critical
 * hit and then draws the amount. Draws come from the random generator of the current runtime, so
 * the rolling tests create one first. Two of them copy that generator beforehand and predict each
 * draw.
 */
#include "src/combat/DamageRoll.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

namespace Roll = Core::Player::Spell::DamageRoll;
using Core::Player::Spell::Damage;
using Others::Projectile::HitType;

void ExpectBand(const Damage& band, int32_t min, int32_t max) {
    EXPECT_EQ(band.Min, min);
    EXPECT_EQ(band.Max, max);
}

TEST(DamageBand, SpreadsTenPercentEitherSideOfTheExactDamage) {
    for (int32_t exact = 1; exact <= 9; ++exact) {
        // Both ends are truncated: 5 gives 4.5 and 5.5, hence 4 and 5. Below 10 the band is
        // therefore one wide.
        ExpectBand(Roll::Spread(static_cast<float>(exact)), exact - 1, exact);
    }
    const struct {
        int32_t exact, min, max;
    } cases[] = {{0, 0, 0},    {10, 9, 11},    {11, 9, 12},       {15, 13, 16}, {20, 18, 22},
                 {25, 22, 27}, {100, 90, 110}, {1000, 900, 1100}, {19, 17, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exact);
        ExpectBand(Roll::Spread(static_cast<float>(c.exact)), c.min, c.max);
    }
}

TEST(DamageBand, AMonsterSpreadsItsPowerAsAFloat) {
    // 19.05 gives 17.145 and 20.955, cut to 17 and 20.
    ExpectBand(Roll::Spread(19.05f), 17, 20);
    ExpectBand(Roll::Spread(5.5f), 4, 6);
    // A player with the same 5.5 truncates first.
    ExpectBand(Roll::Spread(static_cast<float>(Core::Player::TruncatedToInt32(5.5f))), 4, 5);
    EXPECT_EQ(Core::Player::TruncatedToInt32(12.7f * 1.5f), 19);
}

TEST(DamageRoll, EveryNormalHitFromASmallBandIsItsMinimum) {
    engine::Runtime runtime;
    const Damage band = Roll::Spread(5.0f);
    for (int i = 0; i < 50; ++i) {
        // The maximum itself is not drawn, so a band from 4 to 5 can yield nothing but 4.
        EXPECT_EQ(Roll::ExactDamageOnHit(band, HitType::NORMAL, 0.0f), 4);
    }
    const Damage empty = Roll::Spread(0.0f);
    EXPECT_EQ(Roll::ExactDamageOnHit(empty, HitType::CRIT, 150.0f), 0);
    // HEAL is no critical type for the amount.
    EXPECT_EQ(Roll::ExactDamageOnHit(band, HitType::HEAL, 150.0f), 4);
}

TEST(DamageRoll, CriticalAmountsAddTheRateOfTheDrawnAmount) {
    engine::Runtime runtime;
    const struct {
        int32_t base;
        float rate;
        int32_t amount;
    } cases[] = {{10, 50.0f, 15}, {10, 150.0f, 25}, {10, 33.0f, 13},
                 {10, 10.0f, 11}, {9, 10.0f, 9},    {0, 150.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // Equal ends fix the drawn amount. The bonus is truncated before it is added: 33 percent
        // of 10 is 3.3, giving 13, and 10 percent of 9 is 0.9, giving 9.
        EXPECT_EQ(Roll::CritDamage(Damage{c.base, c.base}, c.rate), c.amount);
    }
}

TEST(DamageRoll, CriticalChanceCountsDrawsBelowIt) {
    const struct {
        float chance;
        int expectedOfHundred;
    } cases[] = {{0.0f, 0}, {-5.0f, 0}, {100.0f, 100}, {99.5f, 100}, {50.0f, 50}, {12.5f, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chance);
        engine::Runtime runtime;
        // A copy taken before the first roll repeats the same sequence. Each IsCrit must use
        // exactly one draw, or the two fall out of step.
        engine::Random reference(runtime.GetRandom());
        int crits = 0;
        int expectedCrits = 0;
        for (int i = 0; i < 1000; ++i) {
            const int32_t draw = reference.Range(0, 100);
            expectedCrits += c.chance > static_cast<float>(draw) ? 1 : 0;
            crits += Roll::IsCrit(c.chance) ? 1 : 0;
        }
        EXPECT_EQ(crits, expectedCrits);
        // Only certain outcomes have a fixed count in 1000 tries; the others are compared with the
        // reference alone.
        if (c.expectedOfHundred == 0 || c.expectedOfHundred == 100) {
            EXPECT_EQ(crits, c.expectedOfHundred * 10);
        }
    }
    // Over every draw once: a whole chance n is critical for draws 0 to n - 1, a fraction counts up.
    for (const auto& c : cases) {
        int crits = 0;
        for (int draw = 0; draw < 100; ++draw) {
            // Draws run from 0 to 99. A chance of 12.5 beats 0 to 12, which is 13 of them, and
            // 99.5 beats all 100.
            crits += c.chance > static_cast<float>(draw) ? 1 : 0;
        }
        EXPECT_EQ(crits, c.expectedOfHundred) << c.chance;
    }
}

TEST(DamageRoll, DrawsTheCriticalTestBeforeTheAmountAndOneAmountForACrit) {
    engine::Runtime runtime;
    engine::Random reference(runtime.GetRandom());
    const Damage band{100, 200};
    for (int i = 0; i < 200; ++i) {
        const bool crit = 50.0f > static_cast<float>(reference.Range(0, 100));
        // Drawn for both outcomes, and a critical hit builds on this same amount: 151 becomes 151
        // + 75 = 226.
        const int32_t base = reference.Range(band.Min, band.Max);
        const int32_t expected =
            crit ? base + Core::Player::TruncatedToInt32(0.5f * static_cast<float>(base)) : base;
        const Others::Projectile::DamageInfo hit = Roll::Roll(band, 50.0f, 50.0f, {});
        // Fatal, because after one draw out of order the later rounds would be shifted too.
        ASSERT_EQ(hit.HitType, crit ? HitType::CRIT : HitType::NORMAL) << i;
        ASSERT_EQ(hit.Amount, expected) << i;
    }
}

} // namespace
