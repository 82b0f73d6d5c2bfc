// Stats and the bonuses they drive: growth per level-up, the points-then-bonus write, truncation of the
// combat power, and the save form of both.
#include "engine/data/reflection/JsonSerializer.h"
#include "tests/src/player/PlayerBodyFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using playertest::GetInt;
using playertest::SetInt;

class StatTest : public playertest::PlayerBodyFixture {
protected:
    // These references are bound while the fixture is constructed, so the base fixture must have
    // filled `stats` and `bonuses` before SetUp runs.
    playertest::Stat& stat = stats[0];
    playertest::StatBonus& bonus = *bonuses[0];

    void SetUp() override {
        PlayerBodyFixture::SetUp();
        // Writing points without this link throws MissingReferenceError, as a test below shows.
        stat.EffectedBonus = &bonus;
    }
};

// A level-up first adds the extra points computed last time, then computes the next extra and adds
// that to the lifetime total. Level 2 gives 5 + 1 = 6 points, a next extra of 5 and a lifetime of
// 5; level 3 gives 6 + 5 = 11 points, a next extra of 5 + 3 / 3 = 6 and a lifetime of 5 + 6 = 11.
TEST_F(StatTest, LevelUpsGrowByThePreviousExtraPointsThenComputeTheNext) {
    SetInt(stat, "BasePoint", 5);
    SetInt(stat, "ExtraPointIncreaseByXLevel", 3);
    stat.Reset();
    ASSERT_EQ(stat.point(), 5);
    ASSERT_EQ(GetInt(stat, "ExtraPointByLevelUp"), 1);
    const struct {
        int32_t level, point, extra, lifetime;
    } steps[] = {{2, 6, 5, 5}, {3, 11, 6, 11}, {4, 17, 6, 17}};
    for (const auto& step : steps) {
        SCOPED_TRACE("level " + std::to_string(step.level));
        stat.ApplyLevelUp(step.level);
        EXPECT_EQ(stat.point(), step.point);
        EXPECT_EQ(GetInt(stat, "ExtraPointByLevelUp"), step.extra);
        EXPECT_EQ(GetInt(stat, "lifetimevalueEarnedByLevelUps"), step.lifetime);
        EXPECT_FLOAT_EQ(bonus.Value, 20.0f * static_cast<float>(step.point));
    }
}

// Zero must not be divided by: the level then adds nothing, and the extra stays at the 4 base
// points.
TEST_F(StatTest, ADivisorOfZeroKeepsTheExtraPointsAtTheBasePoints) {
    SetInt(stat, "BasePoint", 4);
    SetInt(stat, "ExtraPointIncreaseByXLevel", 0);
    stat.Reset();
    for (int32_t level = 2; level < 12; ++level) {
        stat.ApplyLevelUp(level);
        EXPECT_EQ(GetInt(stat, "ExtraPointByLevelUp"), 4);
    }
}

TEST_F(StatTest, InitializeTakesTheBasePointsOnlyWhileTheStatHasNone) {
    SetInt(stat, "BasePoint", 7);
    stat.Initialize();
    EXPECT_EQ(stat.point(), 7);
    EXPECT_FLOAT_EQ(bonus.Value, 7.0f * 20.0f);
    // With 4 points already there, the second call keeps them instead of the base 7, yet still
    // recomputes the bonus to 4 * 20 = 80.
    SetInt(stat, "Point", 4);
    stat.Initialize();
    EXPECT_EQ(stat.point(), 4);
    EXPECT_FLOAT_EQ(bonus.Value, 4.0f * 20.0f);
}

// The cases tell truncation from its neighbours: rounding down would turn -2.7 into -3, and
// rounding to nearest would turn 9.99 into 10.
TEST_F(StatTest, CombatPowerTruncatesTowardZero) {
    const struct {
        float perPoint, combatPower;
        int32_t change; // through Increase from 0 points (negative: Decrease)
        int32_t expected;
    } cases[] = {
        {2.7f, 1.0f, -1, -2},  // -2.7
        {1.0f, 1.11f, 9, 9},   // 9.99
        {0.5f, 1.0f, 3, 1},    // 1.5
        {-0.25f, 2.0f, 3, -1}, // -1.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.expected));
        bonus.MultiplierForEachStat = c.perPoint;
        bonus.combatpowerMultiplier = c.combatPower;
        SetInt(stat, "Point", 0);
        // Decrease takes a positive amount, and points may fall below zero: a change of -1 calls
        // Decrease(1) and leaves -1.
        if (c.change < 0) {
            stat.Decrease(-c.change);
        } else {
            stat.Increase(c.change);
        }
        EXPECT_EQ(stat.point(), c.change);
        EXPECT_EQ(bonus.CombatPowerGiven, c.expected);
    }
}

// The throw comes from the bonus step, after the new points are stored, so a caller that catches
// it finds 3 points and no rollback.
TEST_F(StatTest, PointsAreStoredBeforeTheBonusIsTouched) {
    stat.EffectedBonus = nullptr;
    EXPECT_THROW(stat.point(3), engine::MissingReferenceError);
    EXPECT_EQ(stat.point(), 3);
}

// Writing through value() stores the number as given, so 3.33 * 3 = 9.99 becomes 9. SetValue takes
// points and multiplies them first: 5 * 1.5 = 7.5, then 7.5 * 3 = 22.5 becomes 22.
TEST_F(StatTest, WritingABonusValueGivesItsCombatPower) {
    bonus.combatpowerMultiplier = 3.0f;
    bonus.value(3.33f);
    EXPECT_FLOAT_EQ(bonus.value(), 3.33f);
    EXPECT_EQ(bonus.CombatPowerGiven, 9);
    bonus.MultiplierForEachStat = 1.5f;
    bonus.SetValue(5);
    EXPECT_FLOAT_EQ(bonus.Value, 7.5f);
    EXPECT_EQ(bonus.CombatPowerGiven, 22);
}

TEST_F(StatTest, SaveFormsKeepDeclaredOrderAndLeaveTheCombatPowerOut) {
    bonus.MultiplierForEachStat = 1.5f;
    bonus.combatpowerMultiplier = 2.0f;
    stat.point(3);
    EXPECT_EQ(engine::JsonSerializer::ToJson(bonus),
              R"({"MultiplierForEachStat":1.5,"combatpowerMultiplier":2,"Value":4.5,"_name":"Health"})");
    // An ordered_json keeps the keys as written; the plain json type would sort them and hide a
    // change of order.
    const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(engine::JsonSerializer::ToJson(stat));
    std::vector<std::string> keys;
    for (const auto& item : saved.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"EffectedBonus", "BasePoint", "Point", "ExtraPointByLevelUp",
                                        "lifetimevalueEarnedByLevelUps", "ExtraPointIncreaseByXLevel"}));
    EXPECT_TRUE(saved["EffectedBonus"].contains("instanceID"));
    EXPECT_EQ(saved["Point"], 3);
}

} // namespace
