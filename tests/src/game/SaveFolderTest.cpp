// The save folder over a scratch data directory: first start, failed writes, names that are not one path
// component, reads, and reference records in read-back text.
#include "engine/core/Error.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/reflection/JsonSerializer.h"
#include "src/game/FolderManager.h"
#include "tests/src/game/SaveTestAssets.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using savetest::SaveSet;

// Gives each test an engine runtime over a scratch data directory, with the captured log emptied
// before the body runs. The save folder itself is not created here, since several tests depend on
// its absence.
class SaveFolderTest : public ::testing::Test {
protected:
    // Static because it runs in the initializer of the runtime member, while the fixture is still
    // being built.
    static engine::RuntimeSettings InScratch(const fs::path& dataDir) {
        engine::RuntimeSettings settings;
        settings.dataDirectory = dataDir.string();
        return settings;
    }
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
    }
    // Returns the error texts in the order they were logged since the capture was last cleared, so
    // tests can compare whole lists.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : engine::Log::Captured()) {
            if (line.level == engine::LogLevel::Error) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
    // Lists one level only, files and folders alike. Directory iteration has no fixed order, hence
    // the set.
    static std::set<std::string> Entries(const fs::path& folder) {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    fs::path FileOf(const std::string& name) const { return folder / name; }

    const fs::path dataDir = savetest::ScratchFolder("save-folder");
    const fs::path folder = dataDir / "SaveGame";
    // Declared after dataDir because its initializer reads that member.
    engine::Runtime runtime{InScratch(dataDir)};
};

TEST_F(SaveFolderTest, AFirstStartFindsNoSaveAndTheFirstSaveWritesFifteenCompactFiles) {
    SaveSet save;
    EXPECT_FALSE(FolderManager::IsDataSaved("SaveGame"));
    save.Save();
    EXPECT_TRUE(FolderManager::IsDataSaved("SaveGame"));
    const std::vector<std::string> names = save.FileNames();
    EXPECT_EQ(Entries(folder), std::set<std::string>(names.begin(), names.end())) << "no temporaries left";
    EXPECT_EQ(savetest::ReadFile(FileOf("Health.json")),
              R"({"MultiplierForEachStat":1.5,"Value":0,"_name":"Health"})");
    EXPECT_EQ(savetest::ReadFile(FileOf("Hero.json")),
              R"({"requiredXP":100,"currentXP":0,"_name":"Hero","Level":1,"folderName":"SaveGame"})");
    // The instance number is handed out at run time, so the expected text is put together from the
    // live bonus.
    EXPECT_EQ(savetest::ReadFile(FileOf("Vitality.json")),
              R"({"EffectedBonus":{"instanceID":)" + std::to_string(save.bonuses[0].GetInstanceID()) +
                  R"(},"BasePoint":5,"Point":0})");
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SaveFolderTest, AFailedWriteIsLoggedAndTheRestOfTheSaveGoesOn) {
    // Each row saves generation 1, puts its obstacle in place, then saves generation 2. The number
    // found in a file then tells which of the two saves wrote it.
    const struct {
        const char* name;
        std::function<void(SaveSet&)> prepare;
        std::vector<std::string> errors;   // exact lines; {folder} stands for the save folder
        std::set<std::string> oldOrAbsent; // files that do not hold the new save afterwards
    } rows[] = {
        {"nothing in the way", [](SaveSet&) {}, {}, {}},
        {"a folder where a stat's file goes",
         [&](SaveSet&) {
             // The regular file has to go first, since a directory cannot be created over it.
             fs::remove(FileOf("Haste.json"));
             fs::create_directory(FileOf("Haste.json"));
         },
         {"DATA SAVE FAILED:cannot replace '{folder}/Haste.json': Is a directory"},
         {"Haste.json"}},
        {"a folder where an old file's temporary goes",
         [&](SaveSet&) { fs::create_directory(engine::FileSystem::TemporaryPathFor(FileOf("Health.json"))); },
         {"DATA SAVE FAILED:cannot create '{folder}/Health.json." + std::to_string(::getpid()) +
          ".tmp': Is a directory"},
         {"Health.json"}},
        {"a stat named as a path",
         [](SaveSet& save) { save.stats[3].SetName("../Haste"); },
         {"DATA SAVE FAILED:save data name '../Haste' is not a single file name"},
         {"../Haste.json"}},
        {"a record without a name",
         [](SaveSet& save) { save.record._name = ""; },
         {"DATA SAVE FAILED:save data name '' is not a single file name"},
         {".json"}},
        {"a bonus named with a NUL byte",
         [](SaveSet& save) { save.bonuses[6].SetName(std::string("Crit\0Rate", 9)); },
         {"DATA SAVE FAILED:save data name 'Crit\\0Rate' is not a single file name"},
         {std::string("Crit\0Rate.json", 14)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the data directory itself as well, so the first save of each row also has to
        // create the whole path again.
        fs::remove_all(dataDir);
        SaveSet save;
        save.SetGeneration(1);
        save.Save(); // the previous save
        row.prepare(save);
        // Cleared only after the obstacle is in place, so the errors compared below come from the
        // second save alone.
        engine::Log::ClearCapture();
        save.SetGeneration(2);
        save.Save();

        std::vector<std::string> expected;
        for (std::string line : row.errors) {
            if (const size_t at = line.find("{folder}"); at != std::string::npos) {
                // 8 is the length of the "{folder}" placeholder.
                line.replace(at, 8, folder.string());
            }
            expected.push_back(line);
        }
        EXPECT_EQ(ErrorLines(), expected);
        // The names are read after the row's changes, so a renamed asset is looked up under its
        // new name. That is why the rows list names such as "../Haste.json".
        const std::vector<std::string> names = save.FileNames();
        for (size_t file = 0; file < names.size(); ++file) {
            const bool renewed = row.oldOrAbsent.count(names[file]) == 0;
            if (renewed) {
                EXPECT_EQ(save.GenerationOf(file, savetest::ReadFile(FileOf(names[file]))), 2) << names[file];
            } else if (fs::is_regular_file(FileOf(names[file]))) {
                EXPECT_EQ(save.GenerationOf(file, savetest::ReadFile(FileOf(names[file]))), 1) << names[file];
            }
        }
        // A name such as "../Haste" would have landed beside the save folder, and this listing
        // would show it.
        EXPECT_EQ(Entries(dataDir), std::set<std::string>{"SaveGame"}) << "nothing outside the save folder";
    }
}

TEST_F(SaveFolderTest, ReadsAnswerFromTheFolderAndAMissingFileFailsTheLoad) {
    SaveSet save;
    // No folder yet: it is made, and there is nothing to read.
    EXPECT_EQ(FolderManager::GetData("SaveGame", "Vitality"), std::nullopt);
    EXPECT_TRUE(FolderManager::IsDataSaved("SaveGame")) << "the empty folder now marks a save";
    // The same call returned an empty result a moment ago. Now that the folder exists, a missing
    // file counts as an error.
    EXPECT_THROW(FolderManager::GetData("SaveGame", "Vitality"), engine::IoError);
    EXPECT_THROW(FolderManager::GetData("SaveGame", "../Hero"), engine::ArgumentError);
    // Both failed reads are logged as well as thrown, while the very first call, which found no
    // folder, logs no error.
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"data not found Vitality", "data not found ../Hero"}));

    save.Save();
    EXPECT_EQ(FolderManager::GetData("SaveGame", "Hero"), savetest::ReadFile(FileOf("Hero.json")));
}

TEST_F(SaveFolderTest, AFolderNameThatIsNotOneFolderIsRefusedByEveryOperation) {
    SaveSet save;
    // The explicit length keeps the NUL byte inside the name, where a plain literal would end at
    // it.
    const struct {
        std::string name;
        std::string shown;
    } rows[] = {
        {"", "''"},       {".", "'.'"},       {"..", "'..'"},     {"../Outside", "'../Outside'"},
        {"a/b", "'a/b'"}, {"/tmp", "'/tmp'"}, {"a\\b", "'a\\b'"}, {std::string("a\0b", 3), "'a\\0b'"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        const std::string message = "save folder name " + row.shown + " is not a single folder name";
        const std::function<void()> operations[] = {
            [&] { FolderManager::IsDataSaved(row.name); },
            [&] { FolderManager::GetData(row.name, "Hero"); },
            [&] { FolderManager::SavePlayerData(row.name, "Hero", save.record); },
            [&] {
                FolderManager::SavePlayerStat(row.name, {&save.bonuses[0], &save.stats[0]});
            },
        };
        for (const auto& operation : operations) {
            // Caught by hand because the message is compared too. An exception of another type
            // leaves the block and fails the test.
            try {
                operation();
                ADD_FAILURE() << "not refused";
            } catch (const engine::ArgumentError& error) {
                EXPECT_EQ(error.what(), message);
            }
        }
    }
    EXPECT_TRUE(Entries(dataDir).empty()) << "nothing written anywhere";
    // A bad folder name is thrown to the caller without an error line, whereas a bad file name
    // during a save is logged and the save goes on.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SaveFolderTest, ReadBackTextLeavesReferenceFieldsAlone) {
    SaveSet save;
    save.SetGeneration(7);
    save.Save();
    savetest::Stat loaded;
    // Vitality was saved with a reference to bonus 0. Starting from bonus 3 makes it visible if
    // the read touched the reference, while Point shows that plain fields were read.
    loaded.EffectedBonus = &save.bonuses[3];
    engine::JsonSerializer::FromJsonOverwrite(*FolderManager::GetData("SaveGame", "Vitality"), loaded);
    EXPECT_EQ(loaded.Point, 7);
    EXPECT_EQ(loaded.EffectedBonus.Get(), &save.bonuses[3]) << "the saved identity belongs to another run";
}

} // namespace
