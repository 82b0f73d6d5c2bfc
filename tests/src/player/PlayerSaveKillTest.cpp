// Progress that survives being killed: the shipped game levels up as fast as monsters can die, saving at
// every level-up, and is killed with SIGKILL at random moments. After every kill the next start must find
// one whole save of one level (or move an unreadable folder aside and begin anew), never a mix of levels.
#include "engine/core/Log.h"
#include "tests/src/player/GameSession.h"
#include "tests/support/KillOnceReady.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using playertest::GameSession;

// What a whole save of one level holds: the requirement and every stat's points.
struct LevelState {
    int32_t requiredXP = 0;
    std::vector<int32_t> points;
    bool operator==(const LevelState&) const = default;
};

LevelState StateOf(const GameSession& game) {
    LevelState state{game.Record().requiredXP, {}};
    for (const auto& pair : game.Record().Pairs()) {
        state.points.push_back(pair.second->point());
    }
    return state;
}

// Past this level a game waits to be killed, so that every level a start can find is in the table.
constexpr int32_t kHighestLevel = 160;

// Levels up at every monster death until killed; tells the parent through `ready` when it begins.
[[noreturn]] void LevelUpUntilKilled(GameSession& game, int ready) {
    testsupport::TellReady(ready);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (game.Record().level() < kHighestLevel) {
            game.MonsterDies(game.Record().requiredXP);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ::_exit(3);
}

// The child starts the game itself (its first start included) when `session` is null.
void RunAndKill(GameSession* session, const fs::path& dataDir, std::mt19937& random, long killWindowMicros) {
    const std::chrono::microseconds after(std::uniform_int_distribution<long>(0, killWindowMicros)(random));
    testsupport::KillOnceReady(
        [&](int ready) {
            if (session != nullptr) {
                LevelUpUntilKilled(*session, ready);
            }
            testsupport::TellReady(ready);
            GameSession fresh(dataDir); // killed at any moment of its first start and its first save
            LevelUpUntilKilled(fresh, ready);
        },
        after);
}

TEST(PlayerSaveKill, EveryStartAfterAHundredKillsFindsOneWholeLevel) {
    constexpr int kKills = 100;
    constexpr int32_t kHighestChecked = 100; // a folder past it starts over
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(true);

    // The state of every level, from one uninterrupted game, and the times a start and a level-up take.
    std::map<int32_t, LevelState> states;
    long startMicros = 0, levelUpMicros = 0;
    {
        const auto started = std::chrono::steady_clock::now();
        GameSession reference(testsupport::ScratchFolder("kill-reference"));
        const auto before = std::chrono::steady_clock::now();
        startMicros = std::chrono::duration_cast<std::chrono::microseconds>(before - started).count();
        states[1] = StateOf(reference);
        while (reference.Record().level() < kHighestLevel) {
            reference.MonsterDies(reference.Record().requiredXP);
            states[reference.Record().level()] = StateOf(reference);
        }
        levelUpMicros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before)
                .count() /
            (kHighestLevel - 1);
    }

    const fs::path dataDir = testsupport::ScratchFolder("kill");
    std::mt19937 random(20261227u);
    int newGames = 0, movedAside = 0;
    // The next start after a kill: one whole level, or a new game. Returns the level it found.
    const auto nextStart = [&](std::optional<GameSession>& next) {
        engine::Log::ClearCapture();
        next.emplace(dataDir);
        const int32_t level = next->Record().level();
        EXPECT_TRUE(states.count(level)) << "level " << level;
        EXPECT_EQ(StateOf(*next), states[level]) << "level " << level << " is not whole";
        newGames += level == 1;
        movedAside +=
            engine::Log::CountCaptured(engine::LogLevel::Error, "cannot be read; it was moved", false);
        return level;
    };
    for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        std::optional<GameSession> next;
        if (kill % 10 != 0 && nextStart(next) <= kHighestChecked) {
            RunAndKill(&*next, dataDir, random, 3 * levelUpMicros);
            continue;
        }
        // A first start, killed anywhere from its loading to its first few level-ups.
        next.reset();
        fs::remove_all(dataDir / "PlayerSave");
        RunAndKill(nullptr, dataDir, random, startMicros + 5 * levelUpMicros);
    }
    std::optional<GameSession> last;
    nextStart(last);
    RecordProperty("new_games", newGames);
    RecordProperty("moved_aside", movedAside);
    EXPECT_EQ(movedAside, 0) << "whole saves never need moving aside";
}

} // namespace
