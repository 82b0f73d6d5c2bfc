#pragma once
// The player's progress record: level, experience and its requirement, the seven stats and the bonuses they
// drive, the combat power and the save folder's name. It restores or starts the game when the player is
// created, gains experience from dead monsters, runs the level-up chain and writes the fifteen save files.
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/monsters/MonsterDeadInfo.h"
#include "src/player/Stat.h"
#include "src/player/StatBonus.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Core::Player::Data {

class PlayerData : public engine::DataAsset {
public:
    PlayerData() = default;

    float health() const { return healthValue; }

    int32_t requiredXP = 100;
    int32_t currentXP = 0;
    float xpreqMultiplier = 0.0f;
    std::string _name; // shown on the display; the record file's name

    int32_t level() const { return Level; }
    // The level step: the stats grow, the requirement grows, the level-up notification is raised, the
    // experience is cleared and the game is saved.
    void level(int32_t newLevel);

    engine::Handle<Stat> Vitality;
    engine::Handle<Stat> DeffencePoint;
    engine::Handle<Stat> MagicResist;
    engine::Handle<Stat> Haste;
    engine::Handle<Stat> Dexterity;
    engine::Handle<Stat> Accuracy;
    engine::Handle<Stat> Agility;

    engine::Handle<StatBonus> Health;
    engine::Handle<StatBonus> PhysicalDamageReduction;
    engine::Handle<StatBonus> MagicDamageReduction;
    engine::Handle<StatBonus> AttackSpeed;
    engine::Handle<StatBonus> AttackDamage;
    engine::Handle<StatBonus> CritChance;
    engine::Handle<StatBonus> CritRate;

    float AttackRange = 0.0f; // saved only
    int32_t CombatPower = 0;

    // Pairs the bonuses with their stats, then restores the saved game, or starts a new one and saves it.
    // A save that is not whole is moved aside (see the source) and a new game started in its place.
    void Initialize();
    // Each stat takes its base points if it has none; then the combat power.
    void GeneratePlayer();
    // The fifteen files: each stat and its bonus, pair by pair, then the record.
    void Save();
    // Adds the monster's experience; reaching the requirement levels up once.
    void EarnExperience(MonsterDeadInfo deadInfo);
    void LevelUp();
    void SetCombatPower();
    void SetXPRequiredForNextLevel();
    // Level 1 and the stats' base points; the requirement, experience and combat power stay; nothing saved.
    void Reset();

    // The bonus-to-stat pairs in the order every loop over them runs (empty until Initialize).
    using StatPair = std::pair<engine::Handle<StatBonus>, engine::Handle<Stat>>;
    const std::vector<StatPair>& Pairs() const { return Statdictionary; }
    const std::string& FolderName() const { return folderName; }
    // The record file's data name: the name the asset held when Initialize began (its _name before that).
    const std::string& RecordFileName() const { return recordFileName.empty() ? _name : recordFileName; }

    static void Reflect(engine::TypeBuilder<PlayerData>& type);

private:
    void IncreaseStats();
    void AddPair(const engine::Handle<StatBonus>& bonus, const engine::Handle<Stat>& stat);
    friend class PlayerSave;

    float healthValue = 0.0f; // the Health bonus's value at the last combat-power computation
    int32_t Level = 1;
    engine::Handle<engine::SceneObject> Weapon; // saved only
    std::vector<StatPair> Statdictionary;
    std::string folderName;
    std::string recordFileName; // the authored _name, taken at Initialize; the record file's name
};

} // namespace Core::Player::Data
