/*
 * Builds a small save of seven stats, seven bonuses and one record, and writes it through
 * FolderManager in a form that lets a test tell which save a file came from. One generation number
 * is stamped into every asset before saving, then read back out of a file's text and checked by
 * serializing the same asset again. File names, asset lookup and that check share one numbering:
 * stat i is file 2i, its bonus is 2i + 1, and the record comes last.
 */
#include "tests/src/game/SaveTestAssets.h"

#include "engine/data/reflection/JsonSerializer.h"
#include "src/GameTypes.h"
#include "src/game/FolderManager.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace savetest {

namespace {

// The static local is initialized once per process, so each SaveSet can call this without
// registering the types twice.
void RegisterTypes() {
    static const bool registered = [] {
        game::RegisterGameTypes();
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        registry.Register<Bonus, engine::DataAsset>("SaveTestBonus", &Bonus::Reflect);
        registry.Register<Stat, engine::DataAsset>("SaveTestStat", &Stat::Reflect);
        registry.Register<Record, engine::DataAsset>("SaveTestRecord", &Record::Reflect);
        return true;
    }();
    (void)registered;
}

// Runs parallel to kBonusNames: the stat at an index affects the bonus at the same index, as Haste
// does AttackSpeed. Reordering one list alone changes the pairs.
constexpr const char* kStatNames[SaveSet::kPairs] = {"Vitality",  "DeffencePoint", "MagicResist", "Haste",
                                                     "Dexterity", "Accuracy",      "Agility"};
constexpr const char* kBonusNames[SaveSet::kPairs] = {
    "Health",  "PhysicalDamageReduction", "MagicDamageReduction", "AttackSpeed", "AttackDamage", "CritChance",
    "CritRate"};

} // namespace

// The order of these calls is the order of the keys in the saved text, which tests compare byte
// for byte. The same holds for the two functions below.
void Bonus::Reflect(engine::TypeBuilder<Bonus>& type) {
    type.Field("MultiplierForEachStat", &Bonus::MultiplierForEachStat)
        .Field("Value", &Bonus::Value)
        .Field("_name", &Bonus::_name);
}

void Stat::Reflect(engine::TypeBuilder<Stat>& type) {
    type.Field("EffectedBonus", &Stat::EffectedBonus)
        .Field("BasePoint", &Stat::BasePoint)
        .Field("Point", &Stat::Point);
}

void Record::Reflect(engine::TypeBuilder<Record>& type) {
    type.Field("requiredXP", &Record::requiredXP)
        .Field("currentXP", &Record::currentXP)
        .Field("_name", &Record::_name)
        .Field("Level", &Record::Level)
        .Field("folderName", &Record::folderName);
}

SaveSet::SaveSet() {
    RegisterTypes();
    for (size_t i = 0; i < kPairs; ++i) {
        stats[i].SetName(kStatNames[i]);
        bonuses[i].SetName(kBonusNames[i]);
        // The asset's own name becomes the file name, while _name is a field written inside the
        // file.
        bonuses[i]._name = kBonusNames[i];
        stats[i].EffectedBonus = &bonuses[i];
    }
    // This name does not reach the disk: the record's file is named after its _name field.
    record.SetName("PlayerData");
}

void SaveSet::SetGeneration(int32_t generation) {
    for (size_t i = 0; i < kPairs; ++i) {
        stats[i].Point = generation;
        // A float holds whole numbers exactly up to 16,777,216, so generations have to stay below
        // that to be read back unchanged.
        bonuses[i].Value = static_cast<float>(generation);
    }
    record.Level = generation;
}

void SaveSet::Save() const {
    for (size_t i = 0; i < kPairs; ++i) {
        FolderManager::SavePlayerStat(record.folderName, {&bonuses[i], &stats[i]});
    }
    FolderManager::SavePlayerData(record.folderName, record._name, record);
}

std::vector<std::string> SaveSet::FileNames() const {
    std::vector<std::string> names;
    for (size_t file = 0; file < kFiles; ++file) {
        names.push_back((file < 2 * kPairs ? Asset(file).GetName() : record._name) + ".json");
    }
    return names;
}

// Returns the generation a file's text holds, or -1 unless the text is exactly what this set would
// write for it. File 3, for example, is bonus 1, so the number is taken from "Value". Text that
// was cut short parses to a discarded value instead of throwing, and so also gives -1.
int32_t SaveSet::GenerationOf(size_t file, const std::string& text) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    const char* key = file == 2 * kPairs ? "Level" : file % 2 == 0 ? "Point" : "Value";
    if (!parsed.is_object() || !parsed.contains(key) || !parsed[key].is_number()) {
        return -1;
    }
    const auto generation = parsed[key].get<int32_t>();
    // The comparison needs the assets to carry the number just read, so the call leaves the whole
    // set at that generation. Set it again before the next save.
    SetGeneration(generation);
    return engine::JsonSerializer::ToJson(Asset(file)) == text ? generation : -1;
}

const engine::DataAsset& SaveSet::Asset(size_t file) const {
    if (file == 2 * kPairs) {
        return record;
    }
    // The cast gives both branches one type, as Stat and Bonus share only their base class.
    return file % 2 == 0 ? static_cast<const engine::DataAsset&>(stats[file / 2]) : bonuses[file / 2];
}

// A file that cannot be opened gives an empty string and no error, which GenerationOf then reports
// as -1.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace savetest
