// The player in the shipped gameplay scene: a first start saves a new game, monster deaths level it up
// through the scene's bindings and its display follows, the revive control revives, and a restart
// restores the save.
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/src/player/GameSession.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using playertest::GameSession;
namespace fs = std::filesystem;

// Searches the direct children of the HUD and not deeper ones. A missing HUD or label comes back
// as a marker text, so a failed comparison shows what was absent; a child that is found must carry
// a Text component.
std::string LabelText(GameSession& game, const std::string& name) {
    engine::SceneObject* hud = game.Runtime().FindObjectByName("HUD");
    if (hud == nullptr) {
        return "<no HUD>";
    }
    for (size_t i = 0; i < hud->ChildCount(); ++i) {
        if (hud->Child(i).GetName() == name) {
            return hud->Child(i).GetComponent<engine::Text>()->text;
        }
    }
    return "<no " + name + ">";
}

// Keeps the order of Pairs, which lets two sessions be compared element by element.
std::vector<int32_t> StatPoints(const GameSession& game) {
    std::vector<int32_t> points;
    for (const auto& pair : game.Record().Pairs()) {
        points.push_back(pair.second->point());
    }
    return points;
}

TEST(PlayerContent, AFirstStartSavesANewGameThatLevelsUpAndARestartRestores) {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(true);
    engine::Log::ClearCapture();
    const fs::path dataDir = testsupport::ScratchFolder("player-content");
    std::vector<int32_t> pointsAtLevelTwo;
    {
        // The inner scope ends this session before the second one opens the same folder, so what
        // the restart shows comes from the saved files and not from live objects.
        GameSession game(dataDir);
        size_t files = 0;
        // The files are counted right after construction, so the new game must already be saved by
        // the time the constructor returns.
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dataDir / "PlayerSave")) {
            ++files;
        }
        EXPECT_EQ(files, 15u);
        EXPECT_EQ(LabelText(game, "Name"), "Wanderer");
        EXPECT_EQ(LabelText(game, "Level"), "1");
        EXPECT_EQ(LabelText(game, "ExactHealth"), "100");
        EXPECT_EQ(LabelText(game, "CurrentHealth"), "100");
        EXPECT_EQ(LabelText(game, "RequiredXp"), "100");
        EXPECT_EQ(LabelText(game, "CombatPower"), std::to_string(game.Record().CombatPower));

        game.MonsterDies(60);
        EXPECT_EQ(LabelText(game, "CurrentXp"), "60");
        // 60 + 40 reaches the required 100 exactly: equality is enough to level up, nothing is
        // left over, and the next requirement becomes 121. The labels are read without stepping a
        // frame, so the display has to follow within the call.
        game.MonsterDies(40);
        EXPECT_EQ(game.Record().level(), 2);
        EXPECT_EQ(LabelText(game, "Level"), "2");
        EXPECT_EQ(LabelText(game, "CurrentXp"), "0");
        EXPECT_EQ(LabelText(game, "RequiredXp"), "121");
        EXPECT_EQ(LabelText(game, "ExactHealth"), std::to_string(game.Player().exactHealth()));
        EXPECT_GT(game.Player().exactHealth(), 100) << "the level-up refreshes the body";
        engine::SceneObject* banner = game.Runtime().FindObjectByName("LevelUpBanner");
        ASSERT_NE(banner, nullptr);
        EXPECT_TRUE(banner->ActiveSelf());
        EXPECT_EQ(banner->Child(0).GetComponent<engine::Text>()->text, "Level Up 2");
        // The banner shows as soon as the level rises and must have hidden itself once 2.1 seconds
        // have been stepped.
        game.Runtime().StepSeconds(2.1);
        EXPECT_FALSE(banner->ActiveSelf());

        // Sets a dead body by hand, with health below zero, and presses the button with no frame
        // between; reviving must clear the mark and refill health to the full value rather than
        // add to -20.
        game.Player().currentHealth = -20;
        game.Player().isDead = true;
        engine::SceneObject* revive = game.Runtime().FindObjectByName("ReviveButton");
        ASSERT_NE(revive, nullptr);
        revive->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_FALSE(game.Player().isDead);
        EXPECT_EQ(game.Player().currentHealth, game.Player().exactHealth());

        // This experience comes after the last save, so the restarted record must show 0 and not
        // 50.
        game.MonsterDies(50); // not saved: only level-ups save
        // Taken while the session is alive, since its record cannot be read after the scope
        // closes.
        pointsAtLevelTwo = StatPoints(game);
    }
    GameSession restarted(dataDir);
    EXPECT_EQ(restarted.Record().level(), 2);
    EXPECT_EQ(restarted.Record().requiredXP, 121);
    EXPECT_EQ(restarted.Record().currentXP, 0);
    EXPECT_EQ(StatPoints(restarted), pointsAtLevelTwo);
    EXPECT_EQ(LabelText(restarted, "Level"), "2");
    // The log has not been cleared since the test began, so this covers both sessions, loading and
    // saving included. Each text is looked for among errors alone, and its name is printed if it
    // turns up.
    for (const char* failure : {"DATA SAVE FAILED:", "data not found", "cannot be read", "PlayerDefinition",
                                "PlayerData", "PlayerEventHandler", "level-up"}) {
        EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, failure, false), 0) << failure;
    }
}

} // namespace
