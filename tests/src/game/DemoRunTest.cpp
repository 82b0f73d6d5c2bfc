// The shipped demo input played headless through the whole game: it walks to the mages, angers one and
// falls to it, revives, then casts the four spells, kills, levels up twice and saves; the log reports each
// step and the run's tally, and the same
// seed and input give the same game twice, the one kept in DemoRun.golden.txt. A change that moves the
// outcome rewrites that copy by running this test with RUNEWAKE_UPDATE_GOLDEN=1, and says why.
#include "engine/InterfaceInput.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "src/GameTypes.h"
#include "src/game/RunRecord.h"
#include "src/player/PlayerData.h"
#include "tests/src/game/SaveTestAssets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>

namespace {

// Saved references carry the assets' instance numbers, which count on across the runtimes of one process;
// the rest of each file must match byte for byte.
std::string WithoutInstanceNumbers(const std::string& text) {
    static const std::regex instanceNumber("\"instanceID\":[0-9]+");
    return std::regex_replace(text, instanceNumber, "\"instanceID\":#");
}

struct DemoOutcome {
    std::string summary;
    std::map<std::string, std::string> saveFiles; // name in the save folder -> bytes

    // The summary, then each save file under a line naming it.
    std::string Text() const {
        std::string text = summary + "\n";
        for (const auto& [name, bytes] : saveFiles) {
            text += "== " + name + "\n" + bytes + "\n";
        }
        return text;
    }
};

const std::filesystem::path kGoldenPath =
    std::filesystem::path(RUNEWAKE_ASSETS_DIR) / ".." / "tests" / "src" / "game" / "DemoRun.golden.txt";

engine::RuntimeSettings Settings(const std::filesystem::path& dataDirectory) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(true);
    engine::Log::ClearCapture();
    engine::RuntimeSettings settings;
    settings.dataDirectory = dataDirectory.string();
    settings.seed = 1;
    return settings;
}

// The game as the executable starts it, with the demo input when one is given.
void StartGame(engine::Runtime& runtime, bool withDemoInput) {
    engine::ConnectInterfaceToInput(runtime);
    game::RegisterGameTypes();
    engine::LoadProject(runtime, RUNEWAKE_ASSETS_DIR);
    if (withDemoInput) {
        runtime.GetSystem<engine::InputSystem>().SetScript(
            engine::InputScript::Load(std::string(RUNEWAKE_ASSETS_DIR) + "/demo/Demo.input.json"));
    }
    runtime.LoadSceneNow(0);
}

DemoOutcome PlayDemo(const std::string& folderName) {
    const engine::RuntimeSettings settings = Settings(savetest::ScratchFolder(folderName));
    DemoOutcome outcome;
    {
        engine::Runtime runtime(settings);
        StartGame(runtime, true);
        runtime.StepSeconds(60.0);
        outcome.summary = runtime.GetSystem<game::RunRecord>().Summary();
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(settings.dataDirectory)) {
        if (entry.is_regular_file()) {
            outcome.saveFiles[std::filesystem::relative(entry.path(), settings.dataDirectory).string()] =
                WithoutInstanceNumbers(savetest::ReadFile(entry.path()));
        }
    }
    return outcome;
}

TEST(DemoRun, TheDemoInputDiesRevivesKillsLevelsUpTwiceAndSavesTheSameWayEveryTime) {
    const DemoOutcome first = PlayDemo("demo-first");
    EXPECT_EQ(first.summary, "Run summary: level 3, experience 0, kills 4, deaths 1, saves 3, frames 3600, "
                             "game time 60.000 s");
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "Dead State Exited"), 1) << "one revival";
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Kill 1: +75 experience"), 1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Kill 4: +75 experience"), 1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Action Not Available Right Now", false), 0)
        << "no tap lands while another spell runs";
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Level up: level 2"), 1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Level up: level 3"), 1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Saved the game (save ", false), 3);
    EXPECT_EQ(first.saveFiles.size(), 15u) << "seven stats, seven bonuses and the record";
    if (std::getenv("RUNEWAKE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(kGoldenPath, std::ios::binary) << first.Text();
    }
    EXPECT_EQ(first.Text(), savetest::ReadFile(kGoldenPath));

    const DemoOutcome second = PlayDemo("demo-second");
    EXPECT_EQ(second.summary, first.summary);
    EXPECT_EQ(second.saveFiles, first.saveFiles);
}

TEST(DemoRun, AStartWithTheSameDataFolderRestoresTheLevelAndStatsTheDemoSaved) {
    const engine::RuntimeSettings settings = Settings(savetest::ScratchFolder("demo-restart"));
    {
        engine::Runtime runtime(settings);
        StartGame(runtime, true);
        runtime.StepSeconds(60.0);
    }
    const std::string savedRecord =
        savetest::ReadFile(std::filesystem::path(settings.dataDirectory) / "PlayerSave" / "Wanderer.json");

    engine::Runtime runtime(Settings(settings.dataDirectory));
    StartGame(runtime, false);
    runtime.StepSeconds(2.0);
    const auto& progress =
        *engine::AssetDatabase::Current().Find<Core::Player::Data::PlayerData>("PlayerData");
    EXPECT_EQ(progress.level(), 3);
    EXPECT_EQ(progress.requiredXP, 161);
    EXPECT_EQ(progress.CombatPower, 215) << "worked out again from the restored bonuses";
    EXPECT_EQ(progress.Vitality->point(), 21);
    EXPECT_EQ(progress.Dexterity->point(), 11);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Saved the game (save ", false), 0)
        << "a restored game is not saved over";
    EXPECT_EQ(
        savetest::ReadFile(std::filesystem::path(settings.dataDirectory) / "PlayerSave" / "Wanderer.json"),
        savedRecord);
    EXPECT_EQ(
        runtime.GetSystem<game::RunRecord>().Summary(),
        "Run summary: level 3, experience 0, kills 0, deaths 0, saves 0, frames 120, game time 2.000 s");
}

} // namespace
