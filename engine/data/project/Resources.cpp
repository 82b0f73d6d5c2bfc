/*
 * Turns a resource name such as "MonstersData/Goblin" into the text of a matching file below a
 * Resources folder. The folder belongs to the project the current runtime has loaded, or to the
 * one FindAssetsFolder finds. The name is checked as text before that folder is searched: a bad
 * name throws, while a missing directory or file gives an empty optional.
 */
#include "engine/data/project/Resources.h"

#include "engine/core/AssetsFolder.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/data/json/JsonValue.h"
#include "engine/data/json/TextFile.h"
#include "engine/data/project/AssetDatabase.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The folder and the file stem a relative resource path names, or ArgumentError.
fs::path CheckedRelative(std::string_view path) {
    const std::string shown = "resource path '" + Printable(path) + "'";
    if (path.empty()) {
        throw ArgumentError("the resource path is empty");
    }
    if (path.find('\0') != std::string_view::npos) {
        throw ArgumentError(shown + " holds a NUL character");
    }
    const fs::path relative(path);
    // On Windows "C:x" and "/x" are not absolute, yet joining either to a folder can drop that
    // folder, so root names and root directories are refused too.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        throw ArgumentError(shown + " is absolute; give it relative to Resources/");
    }
    // Normalizing folds inner steps, so a ".." that is left stands at the front: "a/../b" becomes
    // "b" and passes, "a/../../b" becomes "../b" and is refused.
    const fs::path normal = relative.lexically_normal();
    if (normal.empty() || normal == "." || *normal.begin() == "..") {
        throw ArgumentError(shown + " leaves the Resources folder");
    }
    if (!normal.has_filename()) {
        throw ArgumentError(shown + " names a folder, not a resource");
    }
    return normal;
}

} // namespace

fs::path Resources::ProjectFolder() {
    if (Runtime::HasCurrent()) {
        const AssetDatabase* database = Runtime::Current().FindSystem<AssetDatabase>();
        if (database != nullptr && database->IsLoaded()) {
            return database->Directory();
        }
    }
    return FindAssetsFolder();
}

fs::path Resources::Folder() {
    return ProjectFolder() / "Resources";
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    return LoadText(Folder(), path);
}

std::optional<std::string> Resources::LoadText(const fs::path& folder, std::string_view path) {
    const fs::path relative = CheckedRelative(path);
    const fs::path directory = folder / relative.parent_path();
    const std::string stem = relative.filename().string();
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        return std::nullopt;
    }
    // Whatever the extension; of several, the first by name, as the project check reports such pairs.
    std::vector<fs::path> matches;
    for (auto it = fs::directory_iterator(directory, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        // The extension is cut from the file's name but not from the requested one, so asking for
        // "Goblin.json" does not find Goblin.json.
        if (it->path().stem() == stem && it->is_regular_file(error)) {
            matches.push_back(it->path());
        }
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    return ReadTextFile(*std::min_element(matches.begin(), matches.end()));
}

} // namespace engine
