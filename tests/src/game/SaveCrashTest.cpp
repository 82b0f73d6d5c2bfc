// Saves that survive being killed: a child process saves the fifteen files over and over and is killed with
// SIGKILL at random moments; after every kill each file must be whole, either as it was or as a later save
// wrote it.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/src/game/SaveTestAssets.h"
#include "tests/support/KillOnceReady.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

using savetest::SaveSet;

// Saves generation after generation, from `first` on, until killed. Tells the parent through `ready` that
// the loop begins. Never returns.
[[noreturn]] void SaveUntilKilled(SaveSet& save, int32_t first, int ready) {
    testsupport::TellReady(ready);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int32_t generation = first; std::chrono::steady_clock::now() < giveUp; ++generation) {
        save.SetGeneration(generation);
        save.Save();
    }
    ::_exit(3);
}

TEST(SaveCrashTest, EveryFileIsWholeAndOldOrNewAfterEachOfAHundredKills) {
    constexpr int kKills = 100;
    engine::Log::SetEcho(false);
    const std::filesystem::path dataDir = savetest::ScratchFolder("save-crash");
    engine::RuntimeSettings settings;
    settings.dataDirectory = dataDir.string();
    engine::Runtime runtime(settings);
    SaveSet save;
    const std::vector<std::string> names = save.FileNames();
    const std::filesystem::path folder = dataDir / save.record.folderName;

    // A whole first save, timed, so that the kills land within the next few saves.
    const auto before = std::chrono::steady_clock::now();
    save.SetGeneration(0);
    save.Save();
    const auto saveMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before)
            .count();
    std::mt19937 random(20261227u);
    std::uniform_int_distribution<long> killAfter(0, 3 * saveMicros);

    std::vector<int32_t> previous(names.size(), 0);
    int32_t nextFirst = 1;
    int interruptedWithinASave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ASSERT_NO_FATAL_FAILURE(
            testsupport::KillOnceReady([&](int ready) { SaveUntilKilled(save, nextFirst, ready); },
                                       std::chrono::microseconds(killAfter(random))));

        // In write order, each file holds its previous content or a save of this round, and no file is
        // newer than one written before it.
        for (size_t file = 0; file < names.size(); ++file) {
            SCOPED_TRACE(names[file]);
            const int32_t generation = save.GenerationOf(file, savetest::ReadFile(folder / names[file]));
            ASSERT_GE(generation, 0) << "not whole";
            EXPECT_TRUE(generation == previous[file] || generation >= nextFirst);
            if (file > 0) {
                EXPECT_LE(generation, previous[file - 1]);
            }
            previous[file] = generation;
        }
        // Besides the save's files, only a temporary of one of them may be left, which no read ever sees.
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (name.ends_with(".tmp")) { // "<file>.<process id>.tmp"
                name.resize(name.size() - 4);
                name.resize(name.find_last_of('.'));
            }
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << entry.path();
        }
        interruptedWithinASave += previous.front() != previous.back();
        nextFirst = std::max(nextFirst, previous.front() + 1);
    }
    EXPECT_GT(nextFirst, 1) << "the children saved";
    EXPECT_GT(interruptedWithinASave, 0) << "some kills landed between two files of one save";
}

} // namespace
