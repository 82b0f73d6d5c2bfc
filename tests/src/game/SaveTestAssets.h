#pragma once
// A save of fifteen files as the progress record makes one (seven stats, the seven bonuses they drive, the
// record itself), over test-only asset types whose fields the JSON serializer writes, and a scratch data
// directory for it.
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "tests/support/ScratchFolder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace savetest {

struct Bonus : engine::DataAsset {
    float MultiplierForEachStat = 1.5f;
    float Value = 0.0f;
    std::string _name;
    static void Reflect(engine::TypeBuilder<Bonus>& type);
};

struct Stat : engine::DataAsset {
    engine::Handle<Bonus> EffectedBonus;
    int32_t BasePoint = 5;
    int32_t Point = 0;
    static void Reflect(engine::TypeBuilder<Stat>& type);
};

struct Record : engine::DataAsset {
    int32_t requiredXP = 100;
    int32_t currentXP = 0;
    std::string _name = "Hero";
    int32_t Level = 1;
    std::string folderName = "SaveGame";
    static void Reflect(engine::TypeBuilder<Record>& type);
};

class SaveSet {
public:
    static constexpr size_t kPairs = 7;
    static constexpr size_t kFiles = 2 * kPairs + 1;

    SaveSet();
    // Every value of every asset follows from the generation, so a file tells which save it belongs to.
    void SetGeneration(int32_t generation);
    // As the progress record saves: each stat, then its bonus, pair by pair, then the record.
    void Save() const;
    // The file names in the order Save writes them.
    std::vector<std::string> FileNames() const;
    // The generation a file's text belongs to, or -1 when it does not parse or is not exactly the file of
    // that generation's save. Leaves the set at that generation.
    int32_t GenerationOf(size_t file, const std::string& text);

    std::array<Stat, kPairs> stats;
    std::array<Bonus, kPairs> bonuses;
    Record record;

private:
    const engine::DataAsset& Asset(size_t file) const;
};

using testsupport::ScratchFolder;
std::string ReadFile(const std::filesystem::path& path);

} // namespace savetest
