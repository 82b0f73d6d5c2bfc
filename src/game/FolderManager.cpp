#include "src/game/FolderManager.h"

#include "engine/core/Error.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/JsonSerializer.h"

using engine::FileSystem;

namespace {

constexpr const char* kExtension = ".json";

// A name as error messages show it: a NUL byte would cut the log line short.
std::string Shown(const std::string& name) {
    std::string shown = "'";
    for (const char c : name) {
        if (c == '\0') {
            shown += "\\0";
        } else {
            shown += c;
        }
    }
    return shown + "'";
}

const engine::DataAsset& Required(const FolderManager::StatPair::first_type& asset, const char* role) {
    if (const engine::DataAsset* live = asset.Get()) {
        return *live;
    }
    throw engine::MissingReferenceError(std::string("FolderManager.SavePlayerStat: the ") + role +
                                        (asset.IsEmpty() ? " is not set" : " was destroyed"));
}

} // namespace

bool FolderManager::IsDataSaved(const std::string& folderName) {
    return FileSystem::DirectoryExists(FolderPath(folderName));
}

std::optional<std::string> FolderManager::GetData(const std::string& folderName,
                                                  const std::string& dataName) {
    const std::string folder = FolderPath(folderName);
    if (!FileSystem::DirectoryExists(folder)) {
        FileSystem::CreateDirectories(folder);
        return std::nullopt;
    }
    try {
        return FileSystem::ReadAllText(FilePath(folder, dataName));
    } catch (const engine::Error&) {
        engine::Log::Error("data not found " + dataName);
        throw;
    }
}

std::string FolderManager::FolderPath(const std::string& folderName) {
    // Save data is outside text as far as paths go: a folder name such as "../x" must not reach beyond the
    // data directory, and an empty one would make the data directory itself the save.
    if (!FileSystem::IsSinglePathComponent(folderName)) {
        throw engine::ArgumentError("save folder name " + Shown(folderName) + " is not a single folder name");
    }
    return FileSystem::Join(engine::Runtime::Current().PersistentDataPath(), folderName);
}

std::string FolderManager::CreatedFolderPath(const std::string& folderName) {
    const std::string folder = FolderPath(folderName);
    if (!FileSystem::DirectoryExists(folder)) {
        FileSystem::CreateDirectories(folder);
    }
    return folder;
}

std::string FolderManager::FilePath(const std::string& folder, const std::string& dataName) {
    if (!FileSystem::IsSinglePathComponent(dataName)) {
        throw engine::ArgumentError("save data name " + Shown(dataName) + " is not a single file name");
    }
    return FileSystem::Join(folder, dataName + kExtension);
}

void FolderManager::SavePlayerData(const std::string& folderName, const std::string& dataName,
                                   const engine::DataAsset& data) {
    SaveAsset(CreatedFolderPath(folderName), dataName, data);
}

void FolderManager::SavePlayerStat(const std::string& folderName, const StatPair& statPair) {
    const std::string folder = CreatedFolderPath(folderName);
    const engine::DataAsset& bonus = Required(statPair.first, "bonus");
    const engine::DataAsset& stat = Required(statPair.second, "stat");
    SaveAsset(folder, stat.GetName(), stat);
    SaveAsset(folder, bonus.GetName(), bonus);
}

void FolderManager::SaveAsset(const std::string& folder, const std::string& dataName,
                              const engine::DataAsset& data) {
    // Producing the text is not guarded: a record that cannot be written stops the caller's save.
    const std::string text = engine::JsonSerializer::ToJson(data);
    try {
        FileSystem::WriteAllTextAtomically(FilePath(folder, dataName), text);
    } catch (const engine::Error& error) {
        // The save goes on with its other files; the previous file, if any, is still whole.
        engine::Log::Error(std::string("DATA SAVE FAILED:") + error.what());
    }
}
