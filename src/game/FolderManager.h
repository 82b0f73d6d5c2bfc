#pragma once
// The saved game: a folder of JSON text files in the per-user data directory, one file per saved data asset,
// named after it. Every file is replaced atomically, so a failed or interrupted write leaves the previous
// file whole; the folder's existence alone marks a saved game. A folder name must name one folder inside
// the data directory (not empty, not "." or "..", no "/", "\" or NUL); any other is refused with an
// ArgumentError before anything is touched.
#include "engine/core/Handle.h"
#include "engine/data/reflection/DataAsset.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class FolderManager {
public:
    // One stat with the bonus it drives: the key is the bonus, the value the stat.
    using StatPair = std::pair<engine::Handle<engine::DataAsset>, engine::Handle<engine::DataAsset>>;

    FolderManager() = delete;

    // Writes the record to "<dataName>.json" in the save folder, creating the folder first. A failed write
    // (a name that is not a single file name included) is logged as "DATA SAVE FAILED:<message>" and the
    // call returns normally; a bad folder name or a record that cannot be written as JSON throws.
    static void SavePlayerData(const std::string& folderName, const std::string& dataName,
                               const engine::DataAsset& data);
    // The stat's file, then the bonus's, each named after its asset and each failing on its own as above.
    static void SavePlayerStat(const std::string& folderName, const StatPair& statPair);
    static bool IsDataSaved(const std::string& folderName);
    // The text of "<dataName>.json", or none when the folder was missing (it is created then). A file that
    // cannot be read is logged as "data not found <dataName>" and its error rethrown.
    static std::optional<std::string> GetData(const std::string& folderName, const std::string& dataName);

    // A whole save in one step. BeginSave empties a staging folder beside the save folder and returns its
    // name, for the save operations above; CommitSave then puts it in the save folder's place at once, when
    // every one of the data names was written and no file of the save folder was made read-only. Otherwise
    // the previous save stays as it was, and each reason is logged as a failed write. A process killed
    // at any moment leaves the previous save or the new one, never a mix.
    static std::string BeginSave(const std::string& folderName);
    static bool CommitSave(const std::string& folderName, const std::string& stagingName,
                           const std::vector<std::string>& dataNames);
    // Renames an unreadable save folder beside itself, to a new name that says so and when (never over
    // another folder), and returns its new path.
    static std::string MoveAside(const std::string& folderName);

private:
    // The save folder's path; ArgumentError unless the name is one folder name inside the data directory.
    static std::string FolderPath(const std::string& folderName);
    static std::string CreatedFolderPath(const std::string& folderName);
    static std::string FilePath(const std::string& folder, const std::string& dataName);
    static void SaveAsset(const std::string& folder, const std::string& dataName,
                          const engine::DataAsset& data);
};
