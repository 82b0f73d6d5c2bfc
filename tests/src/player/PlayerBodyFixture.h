#pragma once
// A player record as the game authors it: seven stats and the seven bonuses they drive, the progress
// record over them with a scratch save folder, and the services a level-up calls (the captain with its
// level-up notification, the sound service, the monster factory).
#include "engine/core/Runtime.h"
#include "src/core/GameEvent.h"
#include "src/core/GameEventListener.h"
#include "src/monsters/MonsterFactory.h"
#include "src/player/PlayerData.h"
#include "src/player/Stat.h"
#include "src/player/StatBonus.h"

#include <array>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace playertest {

using Core::Player::Stat;
using Core::Player::Data::PlayerData;
using Core::Player::Data::StatBonus;

void RegisterTypes();

// Private serialized settings, set as loaded data sets them.
void SetInt(engine::Object& owner, const char* field, int32_t value);
int32_t GetInt(engine::Object& owner, const char* field);

class PlayerBodyFixture : public ::testing::Test {
protected:
    static constexpr size_t kPairs = 7;
    // In the field order of the record: the stats, then the bonuses.
    static constexpr const char* kStatNames[kPairs] = {"Vitality",  "DeffencePoint", "MagicResist", "Haste",
                                                       "Dexterity", "Accuracy",      "Agility"};
    static constexpr const char* kBonusNames[kPairs] = {"Health",
                                                        "PhysicalDamageReduction",
                                                        "MagicDamageReduction",
                                                        "AttackSpeed",
                                                        "AttackDamage",
                                                        "CritChance",
                                                        "CritRate"};

    PlayerBodyFixture();
    void SetUp() override;

    // Runs the response at every raise of the level-up notification.
    void OnLevelUp(std::function<void()> response);
    // Gives the factory a group for each level whose template is missing, so that reaching one fails.
    void BreakGroupsAt(const std::vector<int32_t>& levels);
    std::filesystem::path SaveFolder() const;
    std::string SavedText(const std::string& dataName) const;
    Stat& StatNamed(const std::string& name);
    StatBonus& BonusNamed(const std::string& name);
    int ErrorsHolding(const std::string& text) const;

    std::filesystem::path dataDir;
    engine::Runtime runtime;
    std::array<Stat, kPairs> stats;
    std::array<std::unique_ptr<StatBonus>, kPairs> bonuses;
    PlayerData record;
    GameEvent levelUpEvent;
    GameEventListener* levelUpListener = nullptr;
    MonsterFactory* factory = nullptr;
};

} // namespace playertest
