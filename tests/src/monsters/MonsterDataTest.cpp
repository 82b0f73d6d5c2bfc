// The monster data record: the experience curve, a stat point's values, the text it is saved as and read
// back from, and where Save writes.
#include "engine/core/Error.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/reflection/JsonSerializer.h"
#include "src/monsters/MonsterBaseData.h"
#include "tests/src/core/SerializedFields.h"
#include "tests/src/monsters/MonsterWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Core::AI::BASE::MonsterBaseData;
using monstertest::MonsterWorld;

// Every test gets its own MonsterWorld, whose project folder is where Save writes and where the
// saved texts are read back from.
class MonsterData : public ::testing::Test {
protected:
    template <typename T>
    T& Make(const std::string& name) {
        // The asset is made in the current database and handed out by reference, so a test keeps
        // no ownership of it.
        T& asset = engine::AssetDatabase::Current().CreateInstance<T>();
        asset.SetName(name);
        return asset;
    }
    // A stat point of `basePoints` per level through a bonus and a combat-power multiplier.
    MonsterBaseData::StatPoint Point(float basePoints, float multiplier, float cpMultiplier) {
        // A call makes its own bonus and multiplier assets, so changing one point's assets leaves
        // another's alone. Several assets may share the name "Bonus", because the point is linked
        // by pointer and not by name.
        MonsterBaseData::StatPoint point;
        point.BasePoints = basePoints;
        point.effectedBonus = &Make<EffectedBonus>("Bonus");
        point.effectedBonus->Multiplier = multiplier;
        point.CpMultiplier = &Make<FloatVariable>("CpMultiplier");
        point.CpMultiplier->value = cpMultiplier;
        return point;
    }
    // `fileName` must carry its extension, since nothing is added to it here.
    std::string SavedText(const std::string& fileName) const {
        return engine::FileSystem::ReadAllText(
            (world.project / "Resources" / "MonstersData" / fileName).string());
    }

    MonsterWorld world;
};

TEST_F(MonsterData, TheExperienceFollowsTheCurveTruncated) {
    // The curve is multiplier^level * 10 with the fraction cut off: 1.5^3 * 10 = 33.75 gives 33,
    // not 34. A multiplier of 1 stays at 10 for any level, and level 0 gives 10 because 2^0 is 1.
    const struct {
        float multiplier;
        int32_t level;
        int32_t exp;
    } cases[] = {{1.5f, 1, 15}, {1.5f, 3, 33}, {1.0f, 1, 10}, {1.0f, 7, 10}, {1.0f, 200, 10}, {2.0f, 0, 10}};
    MonsterBaseData& record = Make<MonsterBaseData>("Curve");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiplier << "^" << c.level);
        testing_support::SetValue(record, "expgivenMultiplier", c.multiplier);
        record.Level = c.level;
        record.CalculateGivenExp();
        EXPECT_EQ(record.Exp(), c.exp);
    }
}

TEST_F(MonsterData, AStatPointScalesByLevelThenBonusThenCombatPower) {
    // Level 5 makes 10 * 5 = 50 total points, the bonus doubles them to 100, and the combat-power
    // multiplier takes half of that, 50.
    MonsterBaseData::StatPoint point = Point(10.0f, 2.0f, 0.5f);
    point.Initialize(5);
    EXPECT_EQ(point.TotalPoints(), 50.0f);
    EXPECT_EQ(point.ExactValue, 100.0f);
    EXPECT_EQ(point.CombatPowerGiven, 50.0f);

    // A point without its bonus and multiplier assets must throw instead of counting with made-up
    // defaults.
    MonsterBaseData::StatPoint unbound;
    EXPECT_THROW(unbound.Initialize(5), engine::MissingReferenceError);
}

TEST_F(MonsterData, GeneratingAMonsterFillsEveryStatTheCombatPowerAndTheExperience) {
    MonsterBaseData& record = Make<MonsterBaseData>("Generated");
    for (MonsterBaseData::StatPoint* point :
         {&record.stats.Vitality, &record.stats.DeffencePoint, &record.stats.MagicResist, &record.stats.Haste,
          &record.stats.Strength, &record.stats.Inteligence, &record.stats.Accuracy, &record.stats.Agility}) {
        *point = Point(2.0f, 3.0f, 0.25f);
    }
    // Vitality gets a base of its own so that its share can be told from the others: 10 * 4 * 3 =
    // 120, a quarter of which is 30. The other seven come to 2 * 4 * 3 = 24 and give 6 each.
    record.stats.Vitality.BasePoints = 10.0f;
    record.Level = 4;
    testing_support::SetValue(record, "expgivenMultiplier", 1.5f);
    record.GenerateMonster();
    EXPECT_EQ(record.stats.Vitality.ExactValue, 120.0f);
    EXPECT_EQ(record.stats.Agility.ExactValue, 24.0f);
    EXPECT_EQ(record.CombatPower, 30.0f + 7 * 6.0f);
    EXPECT_EQ(record.Exp(), 50); // 1.5^4 * 10 = 50.625
    // A sum that was not reset first would reach 144 here.
    record.GenerateMonster();
    EXPECT_EQ(record.CombatPower, 72.0f) << "generating again starts from nothing";
}

TEST_F(MonsterData, ASavedRecordReadsBackAsItWasAndCarriesNoPathOfThisMachine) {
    MonsterBaseData& record = Make<MonsterBaseData>("Saved");
    engine::JsonSerializer::FromJsonOverwrite(monstertest::TestlingRecord(), record);
    record.spec = "a test kind";
    record.Save();
    EXPECT_EQ(record.ID, record.GetInstanceID());
    // The asset is called "Saved", yet the file is Testling.json: the file name comes from the
    // record's own `_name`, not from the asset's name.
    const std::string text = SavedText("Testling.json");
    // The comparison uses the record as it stands after Save, so the ID has to be set before the
    // text is made.
    EXPECT_EQ(text, engine::JsonSerializer::ToJson(record));
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one compact object";
    EXPECT_NE(text.find(R"("saveFolder":"MonstersData")"), std::string::npos);
    // These compare positions to pin the order of the fields in the text. A missing first key
    // fails too, because npos is the largest value.
    EXPECT_LT(text.find(R"("Exp")"), text.find(R"("expgivenMultiplier")"));
    EXPECT_LT(text.find(R"("AttackRange")"), text.find(R"("stats")"));

    MonsterBaseData& read = Make<MonsterBaseData>("Read");
    engine::JsonSerializer::FromJsonOverwrite(text, read);
    // Writing the read record again must give the same text, which covers the fields not checked
    // one by one below.
    EXPECT_EQ(engine::JsonSerializer::ToJson(read), text);
    EXPECT_EQ(read.Exp(), 7);
    EXPECT_EQ(read.runSpeed(), 4);
    EXPECT_EQ(read.attackFrequency(), glm::vec2(1.5f, 1.5f));
    EXPECT_EQ(read.stats.Agility.ExactValue, 50.0f);
}

TEST_F(MonsterData, ATextWithoutALevelLeavesItAtZero) {
    MonsterBaseData& read = Make<MonsterBaseData>("Read");
    // Reading overwrites just the fields the text names, so Level keeps the zero of a new record.
    engine::JsonSerializer::FromJsonOverwrite(R"({"Exp":3})", read);
    EXPECT_EQ(read.Level, 0);
    EXPECT_EQ(read.Exp(), 3);
}

TEST_F(MonsterData, SaveNamesTheFileAfterTheKindAndLogsAFailedWrite) {
    MonsterBaseData& record = Make<MonsterBaseData>("Unnamed");
    record.Save();
    EXPECT_EQ(SavedText(".json"), engine::JsonSerializer::ToJson(record)) << "an empty name still saves";
    EXPECT_EQ(MonsterWorld::Errors(), "");

    // A name that steps up out of its folder, an absolute folder, and a folder that climbs out of
    // Resources: Save must refuse all three with a log line and without throwing.
    const struct {
        const char* name;
        const char* saveFolder;
    } refused[] = {{"../Escape", "MonstersData"}, {"Kind", "/tmp"}, {"Kind", "../../elsewhere"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name + std::string(" in ") + c.saveFolder);
        // Clearing here makes the count of one below belong to this case alone.
        engine::Log::ClearCapture();
        record._name = c.name;
        testing_support::SetValue(record, "saveFolder", std::string(c.saveFolder));
        record.Save();
        EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "DATA SAVE FAILED:", false), 1);
        // `rfind` from position 0 is a test for the beginning, so no other error may come before
        // the failed save.
        EXPECT_EQ(MonsterWorld::Errors().rfind("DATA SAVE FAILED:", 0), 0u);
    }
}

} // namespace
