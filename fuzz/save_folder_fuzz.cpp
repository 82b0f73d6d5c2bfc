// Arbitrary bytes as a saved game, read back the way the game reads it. The input is split at NUL bytes into
// the save folder's fifteen files, in the order a save writes them; fewer parts leave the last files missing.
// A load applies every file or none: when it refuses the save, the stats, bonuses and record are as before.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/data/reflection/JsonSerializer.h"
#include "src/GameTypes.h"
#include "src/player/PlayerData.h"
#include "src/player/PlayerSave.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Core::Player::Data::PlayerData;
using Core::Player::Data::PlayerSave;
namespace fs = std::filesystem;

struct SaveWorld {
    std::unique_ptr<engine::Runtime> runtime;
    PlayerData* record = nullptr;
    fs::path data;
};

SaveWorld& World() {
    static SaveWorld world = [] {
        engine::Log::SetEcho(false);
        engine::Log::SetCapture(false);
        SaveWorld made;
        // In memory where the system offers it: every run writes and moves a whole folder.
        const fs::path memory("/dev/shm");
        made.data = (fs::is_directory(memory) ? memory : fs::temp_directory_path()) /
                    ("runewake-save-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(made.data);
        engine::RuntimeSettings settings;
        settings.headless = true;
        settings.dataDirectory = made.data.string();
        made.runtime = std::make_unique<engine::Runtime>(settings);
        game::RegisterGameTypes();
        engine::LoadProject(*made.runtime, RUNEWAKE_ASSETS_DIR);
        made.record = made.runtime->GetSystem<engine::AssetDatabase>().FindFirstOfType<PlayerData>();
        if (made.record == nullptr) {
            std::abort(); // the shipped project has no progress record
        }
        made.record->Initialize(); // pairs the stats and bonuses; writes a new game
        static fs::path leftOver;
        leftOver = made.data;
        std::atexit([] { fs::remove_all(leftOver); });
        return made;
    }();
    return world;
}

// Everything a load may change, as text.
std::string Snapshot(const PlayerData& record) {
    std::string text = engine::JsonSerializer::ToJson(record);
    for (const PlayerData::StatPair& pair : record.Pairs()) {
        text += engine::JsonSerializer::ToJson(*pair.first) + engine::JsonSerializer::ToJson(*pair.second);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveWorld& world = World();
    const std::vector<std::string> names = PlayerSave::DataNames(*world.record);
    fs::remove_all(world.data); // earlier saves and the folders moved aside
    const fs::path folder = world.data / world.record->FolderName();
    fs::create_directories(folder);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (size_t i = 0; i < names.size() && !rest.empty(); ++i) {
        const size_t end = std::min(rest.find('\0'), rest.size());
        std::ofstream(folder / (names[i] + ".json"), std::ios::binary) << rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    const std::string before = Snapshot(*world.record);
    if (!PlayerSave::Load(*world.record) && Snapshot(*world.record) != before) {
        std::abort(); // a refused save changed the game
    }
    return 0;
}
