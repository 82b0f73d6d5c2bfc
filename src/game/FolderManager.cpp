#include "src/game/FolderManager.h"

#include "engine/core/Error.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/reflection/JsonSerializer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr const char* kStagingSuffix = ".saving";
constexpr const char* kUnreadableSuffix = ".unreadable-";

// A file the user made read-only is refused, even though an atomic replace could go past it (and root's
// permissions always would): the owner's write bit is what the user sets and clears.
bool IsReadOnly(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 &&
           ((info.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void RemoveTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

[[noreturn]] void ThrowIo(const std::string& what, int error) {
    throw engine::IoError(what + ": " + std::strerror(error));
}

// Swaps two folders in one step where the file system can; otherwise moves the staged files over the old
// ones one by one (each still whole, the set no longer in one step).
void ReplaceFolder(const std::string& staging, const std::string& folder) {
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
        return;
    }
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
        ThrowIo("cannot replace '" + folder + "' with '" + staging + "'", error);
    }
    for (const auto& entry : std::filesystem::directory_iterator(staging)) {
        const std::string target = FileSystem::Join(folder, entry.path().filename().string());
        if (::rename(entry.path().c_str(), target.c_str()) != 0) {
            ThrowIo("cannot replace '" + target + "'", errno);
        }
    }
    SyncFolder(folder);
}

// False when the target exists already; nothing is ever renamed over it.
bool MovedWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
        // A file system without the no-replace rename: check, then move (nothing else writes here).
        if (std::filesystem::exists(to)) {
            return false;
        }
        if (::rename(from.c_str(), to.c_str()) == 0) {
            return true;
        }
        error = errno;
    }
    if (error == EEXIST) {
        return false;
    }
    ThrowIo("cannot move '" + from + "' to '" + to + "'", error);
}

bool IsStagingFolder(const std::string& folder) {
    const std::string_view suffix(kStagingSuffix);
    return folder.size() > suffix.size() &&
           folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A staged file is new in a folder that nobody reads until it is committed: written and synced in place,
// with one sync of the folder at the commit instead of a rename and a folder sync per file.
void WriteStaged(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        ThrowIo("cannot create '" + path + "'", errno);
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            ThrowIo("cannot write '" + path + "'", error);
        }
        written += static_cast<size_t>(n);
    }
    const int syncError = ::fsync(fd) == 0 ? 0 : errno;
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (syncError != 0 || closeError != 0) {
        ::unlink(path.c_str());
        ThrowIo("cannot sync '" + path + "'", syncError != 0 ? syncError : closeError);
    }
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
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
    const std::string& data = engine::Runtime::Current().PersistentDataPath();
    if (data.empty()) {
        throw engine::IoError("no folder for saved games is known (HOME and XDG_DATA_HOME are unset)");
    }
    return FileSystem::Join(data, folderName);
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
        const std::string path = FilePath(folder, dataName);
        if (IsReadOnly(path)) {
            throw engine::IoError("'" + path + "' is read-only");
        }
        if (IsStagingFolder(folder)) {
            WriteStaged(path, text);
        } else {
            FileSystem::WriteAllTextAtomically(path, text);
        }
    } catch (const engine::Error& error) {
        // The save goes on with its other files; the previous file, if any, is still whole.
        engine::Log::Error(std::string("DATA SAVE FAILED:") + error.what());
    }
}

std::string FolderManager::BeginSave(const std::string& folderName) {
    const std::string stagingName = folderName + kStagingSuffix;
    const std::string staging = FolderPath(stagingName);
    // What a killed save left behind is never committed: start from an empty folder.
    RemoveTree(staging);
    FileSystem::CreateDirectories(staging);
    return stagingName;
}

bool FolderManager::CommitSave(const std::string& folderName, const std::string& stagingName,
                               const std::vector<std::string>& dataNames) {
    const std::string folder = FolderPath(folderName);
    const std::string staging = FolderPath(stagingName);
    const bool replacing = FileSystem::DirectoryExists(folder);
    bool whole = true;
    for (const std::string& dataName : dataNames) {
        if (!FileExists(FilePath(staging, dataName))) {
            whole = false; // its failed write is logged already
        } else if (replacing && IsReadOnly(FilePath(folder, dataName))) {
            engine::Log::Error("DATA SAVE FAILED:'" + FilePath(folder, dataName) + "' is read-only");
            whole = false;
        }
    }
    if (!whole) {
        engine::Log::Error("the save was not committed; '" + folder + "' keeps the previous save");
        RemoveTree(staging);
        return false;
    }
    try {
        SyncFolder(staging);
        if (replacing) {
            ReplaceFolder(staging, folder);
        } else if (::rename(staging.c_str(), folder.c_str()) != 0) {
            ThrowIo("cannot rename '" + staging + "' to '" + folder + "'", errno);
        }
        SyncFolder(engine::Runtime::Current().PersistentDataPath());
    } catch (const engine::Error& error) {
        engine::Log::Error(std::string("DATA SAVE FAILED:") + error.what());
        RemoveTree(staging);
        return false;
    }
    RemoveTree(staging); // the previous save, after a swap
    return true;
}

std::string FolderManager::MoveAside(const std::string& folderName) {
    const std::string folder = FolderPath(folderName);
    const std::string base = folder + kUnreadableSuffix + UtcStamp();
    for (int attempt = 1;; ++attempt) {
        const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (MovedWithoutReplacing(folder, target)) {
            SyncFolder(engine::Runtime::Current().PersistentDataPath());
            return target;
        }
    }
}
