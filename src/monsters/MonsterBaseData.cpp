/*
 * Computes a monster record's derived values and writes the record out as JSON. GenerateMonster
 * drives the calculation: each stat turns its base points and the level into a value and a share
 * of combat power, the shares are summed, and the experience follows from the level alone. Save
 * stores whatever the fields hold at that moment and calculates nothing, so GenerateMonster has to
 * run first after a change of level or base points. Missing settings throw during generation,
 * while failures in saving end in the log.
 */
#include "src/monsters/MonsterBaseData.h"

#include "engine/core/Error.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/data/project/Resources.h"
#include "engine/data/reflection/JsonSerializer.h"

#include <cmath>
#include <filesystem>

namespace Core::AI::BASE {

namespace {

// Tells a setting that was never assigned from one whose asset has since been destroyed, so the
// error message points to the right cause.
template <typename T>
const T& RequireSetting(const engine::Handle<T>& setting, const char* field) {
    if (const T* target = setting.Get()) {
        return *target;
    }
    throw engine::MissingReferenceError(std::string("MonsterBaseData.StatPoint: ") + field +
                                        (setting.IsEmpty() ? " is not set" : " was destroyed"));
}

// The save folder joined to the Resources folder; refused when it would leave it.
std::filesystem::path ResolvedSaveFolder(const std::string& saveFolder) {
    // The path is normalised before the test, so that steps upward hidden in the middle count:
    // a/../../b becomes ../b and is refused, while a/../b becomes b and passes. An empty folder
    // has no first part to look at, hence the empty test before begin(); it stands for the
    // Resources folder itself.
    const std::filesystem::path folder(saveFolder);
    const std::filesystem::path normal = folder.lexically_normal();
    if (folder.is_absolute() || folder.has_root_name() || (!normal.empty() && *normal.begin() == "..")) {
        throw engine::ArgumentError("saveFolder '" + saveFolder + "' must lie inside the Resources folder");
    }
    return engine::Resources::Folder() / folder;
}

} // namespace

// With 2 base points, level 10, a Multiplier of 1.5 and a CpMultiplier of 0.5, the total is 20,
// the value 30 and the combat power 15. Both settings are fetched before anything is written, so a
// missing one leaves this stat's old results in place.
void MonsterBaseData::StatPoint::Initialize(int32_t level) {
    const float multiplier = RequireSetting(effectedBonus, "effectedBonus").Multiplier;
    const float cpMultiplier = RequireSetting(CpMultiplier, "CpMultiplier").value;
    TotalPoints_ = BasePoints * static_cast<float>(level);
    ExactValue = TotalPoints_ * multiplier;
    CombatPowerGiven = ExactValue * cpMultiplier;
}

// Works on pointers so that the members themselves are updated. An error in one stat ends the
// loop, with the stats before it already recalculated.
void MonsterBaseData::Stats::Initialize(int32_t level) {
    for (StatPoint* point :
         {&Vitality, &DeffencePoint, &MagicResist, &Haste, &Strength, &Inteligence, &Accuracy, &Agility}) {
        point->Initialize(level);
    }
}

// A multiplier of 1.5 at level 2 gives 2.25 * 10 = 22.5, stored as 22; level 0 gives 10 for any
// multiplier. The product must fit in 32 bits, because converting a larger float is undefined.
void MonsterBaseData::CalculateGivenExp() {
    const float curve = std::pow(expgivenMultiplier, static_cast<float>(Level));
    Exp_ = static_cast<int32_t>(curve * 10.0f);
}

// The order matters: the list takes copies of the stats, so they must be calculated before it is
// filled. CombatPower is cleared first because the loop adds to it, and a second run would
// otherwise count the old sum too. If a setting is missing, the error leaves it at 0 and Exp
// unchanged.
void MonsterBaseData::GenerateMonster() {
    statPoints.clear();
    CombatPower = 0.0f;
    stats.Initialize(Level);
    // The combat power sums the eight stats' shares, gathered in the working list.
    statPoints = {stats.Vitality, stats.DeffencePoint, stats.MagicResist, stats.Haste,
                  stats.Strength, stats.Inteligence,   stats.Accuracy,    stats.Agility};
    for (const StatPoint& point : statPoints) {
        CombatPower += point.CombatPowerGiven;
    }
    CalculateGivenExp();
}

void MonsterBaseData::Save() {
    ID = GetInstanceID();
    try {
        // Tested before any folder is created, so a name holding a path separator leaves nothing
        // behind on disk.
        if (!engine::FileSystem::IsSinglePathComponent(_name + ".json")) {
            throw engine::ArgumentError("the record's _name '" + _name + "' is not a plain file name");
        }
        const std::filesystem::path folder = ResolvedSaveFolder(saveFolder);
        engine::FileSystem::CreateDirectories(folder.string());
        engine::FileSystem::WriteAllTextAtomically((folder / (_name + ".json")).string(),
                                                   engine::JsonSerializer::ToJson(*this));
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("DATA SAVE FAILED:") + error.what());
    }
}

void MonsterBaseData::StatPoint::Reflect(engine::TypeBuilder<StatPoint>& type) {
    type.Field("BasePoints", &StatPoint::BasePoints)
        .Field("effectedBonus", &StatPoint::effectedBonus)
        .Field("CpMultiplier", &StatPoint::CpMultiplier)
        .Field("ExactValue", &StatPoint::ExactValue)
        .Field("CombatPowerGiven", &StatPoint::CombatPowerGiven);
}

void MonsterBaseData::Stats::Reflect(engine::TypeBuilder<Stats>& type) {
    type.Field("Vitality", &Stats::Vitality)
        .Field("DeffencePoint", &Stats::DeffencePoint)
        .Field("MagicResist", &Stats::MagicResist)
        .Field("Haste", &Stats::Haste)
        .Field("Strength", &Stats::Strength)
        .Field("Inteligence", &Stats::Inteligence)
        .Field("Accuracy", &Stats::Accuracy)
        .Field("Agility", &Stats::Agility);
}

// Names such as Exp and runSpeed drop the member's trailing underscore, and saved texts depend on
// them, so renaming one cuts off existing records. ID and statPoints are left out because they are
// run-time only.
void MonsterBaseData::Reflect(engine::TypeBuilder<MonsterBaseData>& type) {
    type.Field("Exp", &MonsterBaseData::Exp_)
        .Field("expgivenMultiplier", &MonsterBaseData::expgivenMultiplier)
        .Field("dropChance", &MonsterBaseData::dropChance)
        .Field("attackType", &MonsterBaseData::attackType)
        .Field("areaRadius", &MonsterBaseData::areaRadius)
        .Field("_name", &MonsterBaseData::_name)
        .Field("spec", &MonsterBaseData::spec)
        .Field("runSpeed", &MonsterBaseData::runSpeed_)
        .Field("walkSpeed", &MonsterBaseData::walkSpeed_)
        .Field("attackFrequency", &MonsterBaseData::attackFrequency_)
        .Field("Level", &MonsterBaseData::Level)
        .Field("Weapon", &MonsterBaseData::Weapon)
        .Field("AttackRange", &MonsterBaseData::AttackRange)
        .Field("stats", &MonsterBaseData::stats)
        .Field("CombatPower", &MonsterBaseData::CombatPower)
        .Field("hitsToKillPlayer", &MonsterBaseData::hitsToKillPlayer)
        .Field("gethitsToDeath", &MonsterBaseData::gethitsToDeath)
        .Field("saveFolder", &MonsterBaseData::saveFolder)
        .Operation("CalculateGivenExp", &MonsterBaseData::CalculateGivenExp)
        .Operation("GenerateMonster", &MonsterBaseData::GenerateMonster)
        .Operation("Save", &MonsterBaseData::Save);
}

} // namespace Core::AI::BASE
