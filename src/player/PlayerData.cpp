/*
 * Keeps the player's progress consistent between memory, the run record and the save files.
 * Initialize must come first: it builds the bonus-to-stat pairs that the stat, combat power and
 * save loops walk, and until then those loops have nothing to visit. Experience enters through
 * EarnExperience, which may call LevelUp; that runs the level step, which saves, and then
 * recomputes the combat power. Experience, level and combat power are summed with saturation, so
 * they stop at the 32-bit limits instead of wrapping.
 */
#include "src/player/PlayerData.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "src/game/AudioManager.h"
#include "src/game/FolderManager.h"
#include "src/game/RunRecord.h"
#include "src/player/LevelUpServices.h"
#include "src/player/PlayerSave.h"
#include "src/player/Truncated.h"

#include <cmath>
#include <limits>
#include <string>

namespace Core::Player::Data {

namespace {

// Compared with a bonus's own _name, not with its asset name, to find the bonus that feeds
// healthValue.
constexpr const char* kHealthBonusName = "Health";

// The operands arrive as 64-bit values, so adding two 32-bit numbers cannot overflow before the
// clamp: 2147483647 + 1 gives 2147483648 here and comes back as 2147483647.
int32_t SaturatingSum(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(sum);
}

// The requirement compounds level after level and soon leaves the 32-bit range; it stays at the largest
// value from there on (an undefined product too), so the levels above are still reached, only slowly.
int32_t SaturatedRequirement(float requirement) {
    // Catches infinity and NaN alike: the power can overflow to infinity, and infinity times a
    // requirement of zero is NaN.
    if (!std::isfinite(requirement)) {
        return std::numeric_limits<int32_t>::max();
    }
    return TruncatedToInt32(requirement);
}

// Get returns null both for a field that was never set and for one whose target is gone; IsEmpty
// tells the two apart for the error message.
template <typename T>
T& Required(const engine::Handle<T>& field, const PlayerData& record, const char* fieldName) {
    if (T* target = field.Get()) {
        return *target;
    }
    throw engine::MissingReferenceError("PlayerData '" + record.GetName() + "': " + fieldName +
                                        (field.IsEmpty() ? " is not set" : " was destroyed"));
}

} // namespace

// The order matters: stats and requirement both read the Level stored first, and Save comes last
// so that the files hold the grown stats, the new requirement and zero experience.
void PlayerData::level(int32_t newLevel) {
    Level = newLevel;
    IncreaseStats();
    SetXPRequiredForNextLevel();
    LevelUpServices::LevelUpPlayer();
    currentXP = 0;
    Save();
}

// The new requirement builds on the old one, so each call compounds and a repeated call for the
// same level raises it again. With a multiplier of 1.5 and a requirement of 100, level 2 gives
// 2.25 * 100 = 225, and level 3 then starts from 3.375 * 225 = 759.375.
void PlayerData::SetXPRequiredForNextLevel() {
    requiredXP = SaturatedRequirement(std::pow(xpreqMultiplier, static_cast<float>(Level)) *
                                      static_cast<float>(requiredXP));
}

void PlayerData::IncreaseStats() {
    for (const StatPair& pair : Statdictionary) {
        Required(pair.second, *this, "a stat").ApplyLevelUp(Level);
    }
}

void PlayerData::AddPair(const engine::Handle<StatBonus>& bonus, const engine::Handle<Stat>& stat) {
    // Only the bonus has to be unique; the stat is not compared. The handle can be dereferenced
    // for the message because Initialize has already checked it.
    for (const StatPair& pair : Statdictionary) {
        if (pair.first == bonus) {
            throw engine::ArgumentError(
                "PlayerData '" + GetName() + "': the bonus '" + bonus->GetName() +
                "' is paired twice; the seven bonus fields need seven different assets");
        }
    }
    Statdictionary.emplace_back(bonus, stat);
}

void PlayerData::Initialize() {
    // The record file keeps the name the asset was authored with: a name read back from a file never
    // chooses where the next save goes.
    recordFileName = _name;
    // Without this a second Initialize would find its own earlier pairs and throw in AddPair.
    Statdictionary.clear();
    // The order here becomes the order of the pair list, and so the order in which stats grow,
    // bonuses are summed and files are written.
    const std::pair<const engine::Handle<StatBonus>*, const engine::Handle<Stat>*> pairs[] = {
        {&Health, &Vitality},
        {&PhysicalDamageReduction, &DeffencePoint},
        {&MagicDamageReduction, &MagicResist},
        {&AttackDamage, &Dexterity},
        {&AttackSpeed, &Haste},
        {&CritChance, &Accuracy},
        {&CritRate, &Agility}};
    for (const auto& [bonus, stat] : pairs) {
        // Both ends are checked before pairing, so the loops below may dereference them directly.
        Required(*bonus, *this, "a bonus");
        Required(*stat, *this, "a stat");
        AddPair(*bonus, *stat);
    }
    // A stat drives its paired bonus whatever its asset or a saved file says.
    for (const StatPair& pair : Statdictionary) {
        pair.second->EffectedBonus = pair.first;
    }
    // Load is tried only when the folder holds a save. On success it has already run
    // GeneratePlayer, so only the run record needs telling; when it returns false, control falls
    // through to a new game.
    if (FolderManager::IsDataSaved(folderName) && PlayerSave::Load(*this)) {
        game::RunRecord::Progress(Level, currentXP);
        return;
    }
    // Stats and combat power are set up before the save, so the first files already contain them.
    GeneratePlayer();
    Save();
}

void PlayerData::GeneratePlayer() {
    for (const StatPair& pair : Statdictionary) {
        Required(pair.second, *this, "a stat").Initialize();
    }
    // Comes after the stats are initialised, because the sum reads the bonuses they drive.
    SetCombatPower();
}

void PlayerData::Save() {
    // The run record gets the progress first, because PlayerSave::Save writes that record out once
    // the player's files are committed.
    game::RunRecord::Progress(Level, currentXP);
    PlayerSave::Save(*this);
}

void PlayerData::EarnExperience(MonsterDeadInfo deadInfo) {
    currentXP = SaturatingSum(currentXP, deadInfo.exp);
    game::RunRecord::Kill(deadInfo.exp);
    game::RunRecord::Progress(Level, currentXP);
    // A single test, not a loop, and the surplus is dropped: with 90 of 100 experience, a monster
    // worth 30 makes 120, which gives one level and leaves 0 rather than 20.
    if (currentXP >= requiredXP) {
        LevelUp();
    }
}

void PlayerData::LevelUp() {
    // At the largest 32-bit level the sum stays put, so the level step runs again for the same
    // level.
    level(SaturatingSum(Level, 1));
    engine::Log::Info("Level up: level " + std::to_string(Level));
    currentXP = 0;
    // The save inside level() has already happened, so the record file carries the earlier combat
    // power; loading does not take that field over but computes it anew in GeneratePlayer.
    SetCombatPower();
    AudioManager::Instance().PlaySfx(AudioType::LevelUp);
    LevelUpServices::SpawnPool(Level);
}

// Refreshes healthValue along the way. If no bonus is named "Health", healthValue keeps its
// previous value, while the combat power is rebuilt from zero.
void PlayerData::SetCombatPower() {
    int32_t combatPower = 0;
    for (const StatPair& pair : Statdictionary) {
        const StatBonus& bonus = Required(pair.first, *this, "a bonus");
        combatPower = SaturatingSum(combatPower, bonus.CombatPowerGiven);
        if (bonus._name == kHealthBonusName) {
            healthValue = bonus.Value;
        }
    }
    CombatPower = combatPower;
}

// Reaches the stats through the pair list, so before Initialize it changes the level alone.
void PlayerData::Reset() {
    Level = 1;
    for (const StatPair& pair : Statdictionary) {
        Required(pair.second, *this, "a stat").Reset();
    }
}

// The pair list, healthValue and recordFileName are not registered: Initialize and SetCombatPower
// rebuild them at run time.
void PlayerData::Reflect(engine::TypeBuilder<PlayerData>& type) {
    type.Field("requiredXP", &PlayerData::requiredXP)
        .Field("currentXP", &PlayerData::currentXP)
        .Field("xpreqMultiplier", &PlayerData::xpreqMultiplier)
        .Field("_name", &PlayerData::_name)
        .Field("Level", &PlayerData::Level)
        .Field("Vitality", &PlayerData::Vitality)
        .Field("DeffencePoint", &PlayerData::DeffencePoint)
        .Field("MagicResist", &PlayerData::MagicResist)
        .Field("Haste", &PlayerData::Haste)
        .Field("Dexterity", &PlayerData::Dexterity)
        .Field("Accuracy", &PlayerData::Accuracy)
        .Field("Agility", &PlayerData::Agility)
        .Field("Health", &PlayerData::Health)
        .Field("PhysicalDamageReduction", &PlayerData::PhysicalDamageReduction)
        .Field("MagicDamageReduction", &PlayerData::MagicDamageReduction)
        .Field("AttackSpeed", &PlayerData::AttackSpeed)
        .Field("AttackDamage", &PlayerData::AttackDamage)
        .Field("CritChance", &PlayerData::CritChance)
        .Field("CritRate", &PlayerData::CritRate)
        .Field("Weapon", &PlayerData::Weapon)
        .Field("AttackRange", &PlayerData::AttackRange)
        .Field("CombatPower", &PlayerData::CombatPower)
        .Field("folderName", &PlayerData::folderName)
        .Operation("Initialize", &PlayerData::Initialize)
        .Operation("GeneratePlayer", &PlayerData::GeneratePlayer)
        .Operation("Save", &PlayerData::Save)
        .Operation("EarnExperience", &PlayerData::EarnExperience)
        .Operation("LevelUp", &PlayerData::LevelUp)
        .Operation("SetCombatPower", &PlayerData::SetCombatPower)
        .Operation("SetXPRequiredForNextLevel", &PlayerData::SetXPRequiredForNextLevel)
        .Operation("Reset", &PlayerData::Reset)
        .Menu("New PlayerData", "CORE/Player/PlayerData");
}

} // namespace Core::Player::Data
