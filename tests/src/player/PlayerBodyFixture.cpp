/*
 * Builds a player record and the scene objects a level-up needs by hand, without loading a
 * project. The constructor registers the types and creates the runtime and the bonuses; SetUp then
 * fills in values and wires references by field name. Index i ties everything together: stats[i],
 * bonuses[i] and the two name tables must stay in the same order, because those names are also the
 * record's field names. The remaining helpers find a stat or bonus by name, prepare a failure in
 * the factory, or read back what was saved.
 */
#include "tests/src/player/PlayerBodyFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "src/GameTypes.h"
#include "src/game/AudioManager.h"
#include "src/monsters/AICaptain.h"
#include "tests/src/core/SerializedFields.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <sstream>

namespace playertest {

namespace {

// Returns the base pointer, so that bonuses of different classes fit in one array.
template <typename TBonus>
std::unique_ptr<StatBonus> MakeBonus() {
    return std::make_unique<TBonus>();
}

} // namespace

void RegisterTypes() {
    game::RegisterGameTypes();
}

void SetInt(engine::Object& owner, const char* field, int32_t value) {
    testing_support::SetValue<int32_t>(owner, field, value);
}

int32_t GetInt(engine::Object& owner, const char* field) {
    return testing_support::GetValue<int32_t>(owner, field);
}

// The comma expression registers the types while the first member is initialised, ahead of the
// runtime, stats and record. The lambda reads dataDir, so that member must stay declared before
// runtime. The bonuses are listed in the order of kBonusNames.
PlayerBodyFixture::PlayerBodyFixture()
    : dataDir((RegisterTypes(), testsupport::ScratchFolder("player-body"))), runtime([this] {
          engine::RuntimeSettings settings;
          settings.dataDirectory = dataDir.string();
          return settings;
      }()),
      bonuses{MakeBonus<Core::Player::Data::Health>(),
              MakeBonus<Core::Player::Data::PhysicalDamageReduction>(),
              MakeBonus<Core::Player::Data::MagicDamageReduction>(),
              MakeBonus<Core::Player::Data::AttackSpeed>(),
              MakeBonus<Core::Player::Data::AttackDamage>(),
              MakeBonus<Core::Player::Data::CritChance>(),
              MakeBonus<Core::Player::Data::CritRate>()} {}

void PlayerBodyFixture::SetUp() {
    engine::Log::SetEcho(false);
    engine::Log::SetCapture(true);
    engine::Log::ClearCapture();
    for (size_t i = 0; i < kPairs; ++i) {
        stats[i].SetName(kStatNames[i]);
        SetInt(stats[i], "BasePoint", 5);
        SetInt(stats[i], "ExtraPointIncreaseByXLevel", 3);
        SetInt(stats[i], "ExtraPointByLevelUp", 1);
        StatBonus& bonus = *bonuses[i];
        bonus.SetName(kBonusNames[i]);
        bonus._name = kBonusNames[i];
        // The first bonus, Health, gets 20 for each stat point and the others 2.
        bonus.MultiplierForEachStat = i == 0 ? 20.0f : 2.0f;
        bonus.combatpowerMultiplier = 1.5f;
    }
    record.SetName("PlayerData");
    record._name = "Hero";
    record.xpreqMultiplier = 1.1f;
    // SaveFolder appends this same name, so the two must change together.
    testing_support::SetValue<std::string>(record, "folderName", "SaveGame");
    for (size_t i = 0; i < kPairs; ++i) {
        // The record refers to objects the fixture owns; the name selects the field, so a renamed
        // field needs its table entry changed too.
        testing_support::SetReference(record, kStatNames[i], &stats[i]);
        testing_support::SetReference(record, kBonusNames[i], bonuses[i].get());
    }

    engine::SceneObject& captain = runtime.CreateObject("AICaptain");
    testing_support::SetReference(captain.AddComponent<AICaptain>(), "levelUpEvent", &levelUpEvent);
    engine::SceneObject& listener = runtime.CreateObject("LevelUpListener");
    // The object is switched off while the listener is added and switched on once Event is set, so
    // activation finds the notification already in place.
    listener.SetActive(false);
    levelUpListener = &listener.AddComponent<GameEventListener>();
    levelUpListener->Event = &levelUpEvent;
    listener.SetActive(true);
    engine::SceneObject& audio = runtime.CreateObject("AudioManager");
    audio.AddComponent<engine::AudioSource>();
    audio.AddComponent<AudioManager>();
    factory = &runtime.CreateObject("MonsterFactory").AddComponent<MonsterFactory>();
    runtime.StepFrame(); // the sound service's first frame
}

void PlayerBodyFixture::OnLevelUp(std::function<void()> response) {
    levelUpListener->Response.AddListener(std::move(response));
}

// Replaces the factory's whole list: levels {2, 5} give two groups with nothing but their level
// filled in, and an empty list leaves no groups.
void PlayerBodyFixture::BreakGroupsAt(const std::vector<int32_t>& levels) {
    std::vector<MonsterFactory::MonsterPoolSpawnInfo> groups;
    for (const int32_t level : levels) {
        groups.push_back({level, {}, {}});
    }
    testing_support::SetValue(*factory, "monsterPools", groups);
}

std::filesystem::path PlayerBodyFixture::SaveFolder() const {
    return dataDir / "SaveGame";
}

// Binary mode keeps the saved bytes unchanged. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string PlayerBodyFixture::SavedText(const std::string& dataName) const {
    std::ifstream file(SaveFolder() / (dataName + ".json"), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Stat& PlayerBodyFixture::StatNamed(const std::string& name) {
    for (Stat& stat : stats) {
        if (stat.GetName() == name) {
            return stat;
        }
    }
    throw std::logic_error("no stat " + name);
}

StatBonus& PlayerBodyFixture::BonusNamed(const std::string& name) {
    for (const auto& bonus : bonuses) {
        if (bonus->GetName() == name) {
            return *bonus;
        }
    }
    throw std::logic_error("no bonus " + name);
}

int PlayerBodyFixture::ErrorsHolding(const std::string& text) const {
    return engine::Log::CountCaptured(engine::LogLevel::Error, text, false);
}

} // namespace playertest
