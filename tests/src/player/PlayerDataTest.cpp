// The progress record: a new game and its fifteen files, experience and the level-up chain, the
// requirement's growth, what a load takes back, and the saves that cannot be read or written.
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/data/reflection/JsonSerializer.h"
#include "src/player/PlayerSave.h"
#include "tests/src/core/SerializedFields.h"
#include "tests/src/player/PlayerBodyFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace {

namespace fs = std::filesystem;
using playertest::GetInt;
using playertest::SetInt;
using playertest::Stat;

// The ceiling at which the experience requirement saturates, and also the largest award a test can
// hand out.
constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// Adds helpers that inspect or spoil the save on disk. The record, its stats and bonuses and the
// data directory come from the base fixture, so a test can compare what is in memory with what was
// written.
class PlayerDataTest : public playertest::PlayerBodyFixture {
protected:
    // Names go into a set because directory iteration has no specified order. A folder that does
    // not exist makes the iterator throw, which fails the test.
    std::set<std::string> FilesIn(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // One file for the record, then one for each stat and one for its paired bonus: with seven
    // pairs that is 1 + 2 * 7 = 15.
    std::set<std::string> FifteenFiles() const {
        std::set<std::string> names{"Hero.json"};
        for (size_t i = 0; i < kPairs; ++i) {
            names.insert(std::string(kStatNames[i]) + ".json");
            names.insert(std::string(kBonusNames[i]) + ".json");
        }
        return names;
    }
    // The folders in the data directory whose names begin with the prefix.
    std::vector<fs::path> FoldersStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    // Replaces the whole file with the text as given, valid JSON or not. The temporary stream
    // closes at the end of the statement, so the text is written out before the next call reads
    // it. The save folder must already exist, as the stream does not create it and reports nothing
    // here when opening fails.
    void WriteSaved(const std::string& dataName, const std::string& text) const {
        std::ofstream(SaveFolder() / (dataName + ".json"), std::ios::binary | std::ios::trunc) << text;
    }
    // Parsing throws on malformed text, so a damaged file fails the test at this point instead of
    // giving a misleading comparison.
    nlohmann::json SavedJson(const std::string& dataName) const {
        return nlohmann::json::parse(SavedText(dataName));
    }
    // A whole save of a game at level 4 with 30 experience, made by this record.
    void SaveLevelFourGame() {
        record.Initialize();
        record.LevelUp();
        record.LevelUp();
        record.LevelUp();
        // A fatal assertion in a helper returns from the helper alone: the calling test would go
        // on, but without the save below.
        ASSERT_EQ(record.level(), 4);
        // Set directly, past EarnExperience, so the explicit Save is what carries the 30 to disk.
        record.currentXP = 30;
        record.Save();
    }
};

TEST_F(PlayerDataTest, ANewGameGivesStatsWithoutPointsTheirBasePointsAndSavesFifteenFiles) {
    // The missing folder is the precondition for a new game; with a save in place Initialize would
    // load it.
    ASSERT_FALSE(fs::exists(SaveFolder()));
    record.Initialize();
    EXPECT_EQ(FilesIn(SaveFolder()), FifteenFiles());
    for (const Stat& stat : stats) {
        EXPECT_EQ(stat.point(), 5);
    }
    // The bonus is the stat's points times the multiplier, so 5 points giving 100 health means 20
    // for each point.
    EXPECT_FLOAT_EQ(BonusNamed("Health").Value, 100.0f);
    EXPECT_FLOAT_EQ(record.health(), 100.0f);
    EXPECT_EQ(record.CombatPower, 150 + 6 * 15);
    EXPECT_EQ(SavedJson("Vitality")["Point"], 5);
    EXPECT_EQ(SavedJson("Hero")["Level"], 1);
    // The trailing dot matches the side folders, such as SaveGame.saving and SaveGame.unreadable-,
    // so this also shows that nothing was moved aside.
    EXPECT_TRUE(FoldersStartingWith("SaveGame.").empty()) << "no staging folder is left";
}

TEST_F(PlayerDataTest, TheRecordFileHoldsItsKeysInDeclaredOrder) {
    record.Initialize();
    // The ordered variant keeps the keys as they stand in the file; the plain json type sorts them
    // and would hide a changed order.
    const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(SavedText("Hero"));
    std::vector<std::string> keys;
    for (const auto& item : saved.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"requiredXP",
                                              "currentXP",
                                              "xpreqMultiplier",
                                              "_name",
                                              "Level",
                                              "Vitality",
                                              "DeffencePoint",
                                              "MagicResist",
                                              "Haste",
                                              "Dexterity",
                                              "Accuracy",
                                              "Agility",
                                              "Health",
                                              "PhysicalDamageReduction",
                                              "MagicDamageReduction",
                                              "AttackSpeed",
                                              "AttackDamage",
                                              "CritChance",
                                              "CritRate",
                                              "Weapon",
                                              "AttackRange",
                                              "CombatPower",
                                              "folderName"}));
    // A stat is stored in the record file as a reference object; its values are in the stat's own
    // file.
    EXPECT_TRUE(saved["Vitality"].contains("instanceID"));
    EXPECT_EQ(SavedText("Hero").find('\n'), std::string::npos) << "compact, one line";
}

// Pins the boundary with a requirement of 100: 99 is not enough, and one more makes exactly 100,
// which counts as reached and leaves nothing over.
TEST_F(PlayerDataTest, ExperienceReachingTheRequirementExactlyLevelsUp) {
    record.Initialize();
    record.EarnExperience(MonsterDeadInfo(99, glm::vec3(0.0f)));
    EXPECT_EQ(record.level(), 1);
    EXPECT_EQ(record.currentXP, 99);
    record.EarnExperience(MonsterDeadInfo(1, glm::vec3(0.0f)));
    EXPECT_EQ(record.level(), 2);
    EXPECT_EQ(record.currentXP, 0);
}

// An award of 1000 against a requirement of 100 passes one level and drops the surplus of 900.
// Carrying it over would pass the next requirement of 121 as well, so a change to that behaviour
// shows up in the level and in currentXP.
TEST_F(PlayerDataTest, TenTimesTheRequirementGivesOneLevelAndNoExperience) {
    record.Initialize();
    record.EarnExperience(MonsterDeadInfo(1000, glm::vec3(0.0f)));
    EXPECT_EQ(record.level(), 2);
    EXPECT_EQ(record.currentXP, 0);
    EXPECT_EQ(record.requiredXP, 121);
}

// The expected numbers match the old requirement times the multiplier raised to the new level, cut
// to a whole number each time: 100 * 1.1^2 = 121, then 121 * 1.1^3 = 161.05 gives 161, then 161 *
// 1.1^4 = 235.7 gives 235. The cut value feeds the next step, so rounding differently would shift
// the later entries.
TEST_F(PlayerDataTest, TheRequirementCompoundsLevelAfterLevel) {
    const struct {
        float multiplier;
        std::vector<int32_t> requirements; // at levels 2, 3, ...
    } cases[] = {
        {1.1f, {121, 161, 235, 378, 669}},
        {1.05f, {110, 127, 154, 196, 262}},
        {1.0f, {100, 100, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        // Without this the second case would load the first case's save, and a load takes the
        // saved multiplier and requirement over the values set below.
        fs::remove_all(SaveFolder());
        record.xpreqMultiplier = c.multiplier;
        record.requiredXP = 100;
        record.Initialize();
        // The growth depends on the level, which the previous case left at 6. Reset brings it back
        // to 1 and leaves the requirement of 100 alone.
        record.Reset();
        std::vector<int32_t> seen;
        for (size_t i = 0; i < c.requirements.size(); ++i) {
            record.LevelUp();
            seen.push_back(record.requiredXP);
        }
        EXPECT_EQ(seen, c.requirements);
    }
}

// The compounding soon outgrows a 32-bit integer, so the requirement has to stop at the ceiling
// and stay there. Levels must still be reachable at that point: an award equal to the ceiling
// meets the requirement exactly.
TEST_F(PlayerDataTest, TheRequirementSaturatesAndLevelsGoOnPastTwoHundred) {
    record.Initialize();
    for (int i = 0; i < 30; ++i) {
        record.LevelUp();
    }
    EXPECT_EQ(record.level(), 31);
    EXPECT_EQ(record.requiredXP, kLargest);
    SetInt(record, "Level", 200);
    record.EarnExperience(MonsterDeadInfo(kLargest, glm::vec3(0.0f)));
    EXPECT_EQ(record.level(), 201);
    EXPECT_EQ(record.requiredXP, kLargest);

    // Converting an infinite or NaN float to an integer is undefined in C++, so these inputs need
    // their own handling; the ceiling is the agreed result.
    for (const float multiplier : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
        SCOPED_TRACE(multiplier);
        record.xpreqMultiplier = multiplier;
        // Put back to 100 so that the ceiling seen below comes from this call and is not left over
        // from the level-ups above.
        record.requiredXP = 100;
        record.SetXPRequiredForNextLevel();
        EXPECT_EQ(record.requiredXP, kLargest);
    }
}

// Fixes the order of steps in a level-up: level, requirement and stat points change first, then
// listeners are told, then experience is cleared, the save is written and combat power is
// recomputed. Listeners that read the record depend on this order.
TEST_F(PlayerDataTest, TheLevelUpNotificationSeesTheNewLevelBeforeTheExperienceAndPowerChange) {
    record.Initialize();
    record.currentXP = 40;
    const int32_t oldPower = record.CombatPower;
    struct Seen {
        int32_t level = 0, required = 0, experience = 0, power = 0, vitality = 0;
    } seen;
    OnLevelUp([&] {
        // Values are copied at the moment of the call, because the record has moved on by the time
        // EarnExperience returns. The listener holds references to locals, which is fine as long
        // as it fires within this test.
        seen = {record.level(), record.requiredXP, record.currentXP, record.CombatPower,
                StatNamed("Vitality").point()};
    });
    record.EarnExperience(MonsterDeadInfo(60, glm::vec3(0.0f)));
    EXPECT_EQ(seen.level, 2);
    EXPECT_EQ(seen.required, 121);
    // 40 held plus 60 earned: the sum that reached the requirement is still visible to listeners.
    EXPECT_EQ(seen.experience, 100);
    EXPECT_EQ(seen.power, oldPower);
    EXPECT_EQ(seen.vitality, 6);

    const nlohmann::json saved = SavedJson("Hero");
    EXPECT_EQ(saved["Level"], 2);
    EXPECT_EQ(saved["requiredXP"], 121);
    EXPECT_EQ(saved["currentXP"], 0);
    // The file holds the power from before the level-up while memory already has the new one,
    // since the save comes before the recomputation. A load recomputes it, so the lag does no harm
    // there.
    EXPECT_EQ(saved["CombatPower"], oldPower);
    EXPECT_EQ(SavedJson("Vitality")["Point"], 6);
    EXPECT_GT(record.CombatPower, oldPower);
}

// The level with the broken group is reached in full before the exception leaves EarnExperience:
// level, cleared experience, new power and the written save are in place. A caller that catches it
// must not award the experience again.
TEST_F(PlayerDataTest, AFailureAddingTheNewLevelsGroupsReachesTheCallerAfterTheSave) {
    record.Initialize();
    BreakGroupsAt({3});
    record.EarnExperience(MonsterDeadInfo(100, glm::vec3(0.0f)));
    ASSERT_EQ(record.level(), 2) << "no group at level 2";
    const int32_t power = record.CombatPower;
    // 121 is exactly the requirement at level 2, so this award leads to level 3, where the group
    // is broken.
    EXPECT_THROW(record.EarnExperience(MonsterDeadInfo(121, glm::vec3(0.0f))), engine::MissingReferenceError);
    EXPECT_EQ(record.level(), 3);
    EXPECT_EQ(record.currentXP, 0);
    EXPECT_GT(record.CombatPower, power);
    EXPECT_EQ(SavedJson("Hero")["Level"], 3);
}

// The record fields taken from the file are Level, requiredXP, currentXP, xpreqMultiplier and
// _name, the last of which is covered by the next test. Other values either keep what the asset
// holds, as AttackRange does, or are worked out again, as CombatPower is.
TEST_F(PlayerDataTest, ALoadTakesFiveRecordFieldsAndTheSavedMultipliers) {
    SaveLevelFourGame();
    const int32_t savedRequirement = record.requiredXP;
    const int32_t vitality = StatNamed("Vitality").point();
    nlohmann::json saved = SavedJson("Hero");
    // Values that occur nowhere else, so that a result shows whether it came from the file, from
    // the asset or from a recomputation.
    saved["AttackRange"] = 9.5;
    saved["CombatPower"] = 123456;
    WriteSaved("Hero", saved.dump());
    nlohmann::json health = SavedJson("Health");
    health["MultiplierForEachStat"] = 30.0;
    WriteSaved("Health", health.dump());

    // The assets as another build might author them.
    record.requiredXP = 100;
    // Memory is made to differ from the save in each value that the load should bring back;
    // otherwise a load that did nothing could pass.
    record.currentXP = 0;
    record.xpreqMultiplier = 2.0f;
    SetInt(record, "Level", 1);
    record.AttackRange = 1.0f;
    BonusNamed("Health").MultiplierForEachStat = 20.0f;
    SetInt(StatNamed("Vitality"), "Point", 0);
    BreakGroupsAt({2, 3, 4}); // a load adds no groups
    record.Initialize();

    EXPECT_EQ(record.level(), 4);
    EXPECT_EQ(record.requiredXP, savedRequirement);
    EXPECT_EQ(record.currentXP, 30);
    EXPECT_FLOAT_EQ(record.xpreqMultiplier, 1.1f);
    EXPECT_FLOAT_EQ(record.AttackRange, 1.0f) << "not taken from the file";
    EXPECT_EQ(StatNamed("Vitality").point(), vitality);
    // The saved multiplier of 30 replaces the authored 20 before the bonus is worked out from the
    // loaded points.
    EXPECT_FLOAT_EQ(BonusNamed("Health").Value, 30.0f * static_cast<float>(vitality));
    EXPECT_NE(record.CombatPower, 123456) << "recomputed";
    EXPECT_FLOAT_EQ(record.health(), 30.0f * static_cast<float>(vitality));
}

// Names and links read from a save are data to show, not instructions: file names and the pairing
// of stats with bonuses stay with the record.
TEST_F(PlayerDataTest, SavedTextNeverChoosesThePathOrTheStatsBonus) {
    SaveLevelFourGame();
    nlohmann::json saved = SavedJson("Hero");
    // Used as a file name, this would climb out of the save folder into the data directory, which
    // the last expectation looks at.
    saved["_name"] = "../Elsewhere";
    WriteSaved("Hero", saved.dump());
    nlohmann::json vitality = SavedJson("Vitality");
    vitality["EffectedBonus"] = {{"instanceID", 987654}};
    WriteSaved("Vitality", vitality.dump());
    StatNamed("Vitality").EffectedBonus = &BonusNamed("CritRate"); // a stale authored link

    record._name = "Hero";
    record.Initialize();
    EXPECT_EQ(record._name, "../Elsewhere") << "shown as saved";
    // Both wrong links lose, the id in the file and the one set on the asset: Initialize links the
    // stat to its paired bonus again.
    EXPECT_EQ(StatNamed("Vitality").EffectedBonus.Get(), &BonusNamed("Health"));
    // A level-up saves, and that is when a path built from the loaded name would show.
    record.LevelUp();
    EXPECT_EQ(FilesIn(SaveFolder()), FifteenFiles());
    EXPECT_EQ(SavedJson("Hero")["Level"], 5);
    EXPECT_FALSE(fs::exists(dataDir / "Elsewhere.json"));
}

// Each case spoils a complete save in one way and expects the same outcome: the whole folder is
// kept under another name, the log says why and where, and a new game starts with no value from
// the readable files mixed in.
TEST_F(PlayerDataTest, ASaveThatCannotBeReadIsMovedAsideWholeAndANewGameBegins) {
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* logged;
    } cases[] = {
        {"a missing bonus file", [this] { fs::remove(SaveFolder() / "CritRate.json"); },
         "data not found CritRate"},
        {"a missing record file", [this] { fs::remove(SaveFolder() / "Hero.json"); }, "data not found Hero"},
        {"a stat file cut short", [this] { WriteSaved("Haste", R"({"EffectedBonus":{"inst)"); },
         "Haste.json"},
        {"a number where text belongs", [this] { WriteSaved("Hero", R"({"_name":5})"); }, "Hero.json"},
        {"a folder killed during its first save",
         [this] {
             // Leaves a lone stat file, as if the writing had stopped after it. Its 9 points must
             // not survive into the new game, where 5 are expected.
             fs::remove_all(SaveFolder());
             fs::create_directories(SaveFolder());
             WriteSaved("Vitality", R"({"BasePoint":5,"Point":9})");
         },
         "data not found Health"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole data directory goes, not just the save folder, since a folder put aside by the
        // previous case would break the count of one below.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        SetInt(StatNamed("Vitality"), "Point", 0);
        SaveLevelFourGame();
        // Points are zeroed so that the 5 expected later can come from the new game and not from
        // what the level 4 game left in memory.
        for (Stat& stat : stats) {
            SetInt(stat, "Point", 0);
        }
        record.requiredXP = 100;
        SetInt(record, "Level", 1);
        c.spoil();
        // Taken before Initialize, which moves this folder away and fills a new one under the old
        // name.
        const std::set<std::string> spoiled = FilesIn(SaveFolder());
        engine::Log::ClearCapture();

        record.Initialize();
        // At least one, as the reason may be logged more than once; the line naming the new place
        // must appear exactly once.
        EXPECT_GE(ErrorsHolding(c.logged), 1);
        const std::vector<fs::path> aside = FoldersStartingWith("SaveGame.unreadable-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(FilesIn(aside[0]), spoiled) << "moved whole";
        EXPECT_EQ(ErrorsHolding(aside[0].string()), 1) << "one line says where it went";
        // With just a bonus file missing, Hero.json still reads level 4, so this shows that a
        // failed load does not leave part of itself behind.
        EXPECT_EQ(record.level(), 1);
        EXPECT_EQ(record.requiredXP, 100);
        for (const Stat& stat : stats) {
            EXPECT_EQ(stat.point(), 5) << stat.GetName() << " is a new game's";
        }
        EXPECT_EQ(FilesIn(SaveFolder()), FifteenFiles());
        EXPECT_EQ(SavedJson("Hero")["Level"], 1);
    }
}

// Each round leaves a different unreadable text, so three texts must be found at the end. A later
// folder that reused an earlier name would lose one of them.
TEST_F(PlayerDataTest, AnUnreadableFolderMovedAsideIsNeverOverwritten) {
    for (int round = 0; round < 3; ++round) {
        fs::create_directories(SaveFolder());
        WriteSaved("Vitality", "round " + std::to_string(round));
        record.Initialize();
        // Clears away the new game that Initialize has just saved, so the next round again starts
        // from a folder holding nothing but the bad file.
        fs::remove_all(SaveFolder());
    }
    std::set<std::string> contents;
    for (const fs::path& folder : FoldersStartingWith("SaveGame.unreadable-")) {
        std::ifstream file(folder / "Vitality.json");
        std::string text;
        std::getline(file, text);
        contents.insert(text);
    }
    EXPECT_EQ(contents, (std::set<std::string>{"round 0", "round 1", "round 2"}));
}

// A save is all or nothing: one file that cannot be replaced keeps the old version of the others
// too, while the game in memory carries on at the new level.
TEST_F(PlayerDataTest, AReadOnlySaveFileIsAFailedSaveAndThePreviousSaveStaysWhole) {
    record.Initialize();
    const fs::path vitality = SaveFolder() / "Vitality.json";
    fs::permissions(vitality, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = SavedText("Vitality");
    engine::Log::ClearCapture();
    record.LevelUp();
    EXPECT_EQ(record.level(), 2) << "the level-up goes on";
    // One line in total has the prefix, and the next check shows that this same line names the
    // file and the reason.
    EXPECT_EQ(ErrorsHolding("DATA SAVE FAILED:"), 1);
    EXPECT_EQ(
        ErrorsHolding("DATA SAVE FAILED:'" + (SaveFolder() / "Vitality.json").string() + "' is read-only"),
        1);
    EXPECT_EQ(SavedText("Vitality"), before);
    // Memory is at level 2 and the disk at 1; writing the record file alone would pair a level 2
    // record with level 1 stats.
    EXPECT_EQ(SavedJson("Hero")["Level"], 1) << "no file of the save is half new";
    EXPECT_TRUE(FoldersStartingWith("SaveGame.saving").empty());
}

TEST_F(PlayerDataTest, AStagingFolderLeftByAKilledSaveIsNeverTaken) {
    record.Initialize();
    const fs::path staging = dataDir / "SaveGame.saving";
    fs::create_directories(staging);
    // A level found nowhere else, so a load that looked into the staging folder would give itself
    // away.
    std::ofstream(staging / "Hero.json") << R"({"Level":99})";
    record.Initialize();
    EXPECT_EQ(record.level(), 1);
    // The next save has to cope with the leftover folder: it must succeed and the folder must be
    // gone afterwards.
    record.LevelUp();
    EXPECT_EQ(SavedJson("Hero")["Level"], 2);
    EXPECT_FALSE(fs::exists(staging));
}

// The CritRate slot now points at the bonus that the Health slot already holds. The check runs
// before anything is written, so a wrongly set up record leaves no save folder.
TEST_F(PlayerDataTest, ABonusPairedTwiceFails) {
    testing_support::SetReference(record, "CritRate", &BonusNamed("Health"));
    EXPECT_THROW(record.Initialize(), engine::ArgumentError);
    EXPECT_FALSE(fs::exists(SaveFolder()));
}

// Reset takes back the level and the stat points, nothing more. The requirement stays at 161, its
// value after two level-ups (100, 121, 161), and combat power keeps its old number until something
// recomputes it.
TEST_F(PlayerDataTest, ResetKeepsTheRequirementExperienceAndCombatPower) {
    record.Initialize();
    record.LevelUp();
    record.LevelUp();
    record.currentXP = 17;
    const int32_t power = record.CombatPower;
    const std::string saved = SavedText("Hero");
    record.Reset();
    EXPECT_EQ(record.level(), 1);
    EXPECT_EQ(record.requiredXP, 161);
    EXPECT_EQ(record.currentXP, 17);
    EXPECT_EQ(record.CombatPower, power);
    for (Stat& stat : stats) {
        EXPECT_EQ(stat.point(), 5);
        EXPECT_EQ(GetInt(stat, "ExtraPointByLevelUp"), 1);
    }
    // Compared as text, so a rewrite with any changed value would be noticed; a caller that wants
    // the reset kept must save it.
    EXPECT_EQ(SavedText("Hero"), saved) << "nothing saved";
}

} // namespace
