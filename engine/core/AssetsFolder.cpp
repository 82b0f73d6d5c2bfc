/*
 * Finds the project's assets folder. A folder named by argument or environment wins and need only
 * be a directory; otherwise the candidates are tried in order and the first that holds a project
 * is returned. Failure lists the candidates tried.
 */
#include "engine/core/AssetsFolder.h"

#include "engine/core/Error.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Build trees put executables at most three folders below the checkout (build/tests, build/app, ...).
constexpr int kLevelsAboveExecutable = 3;

bool HoldsProject(const fs::path& folder) {
    std::error_code error;
    // The error_code form answers false for an unreadable folder, so the search goes on instead of
    // throwing.
    return fs::is_regular_file(folder / "scenes" / "build.json", error);
}

std::vector<fs::path> SearchedFolders() {
    std::vector<fs::path> folders;
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path folder = executable.parent_path();
        // For /p/build/app/game this adds assets under /p/build/app, /p/build, /p and /, nearest
        // first.
        for (int level = 0; level <= kLevelsAboveExecutable && !folder.empty(); ++level) {
            folders.push_back(folder / "assets");
            // The root is its own parent, so going on would add the same folder again.
            if (folder == folder.root_path()) {
                break;
            }
            folder = folder.parent_path();
        }
    }
    const fs::path working = fs::current_path(error);
    if (!error) {
        folders.push_back(working / "assets");
    }
    return folders;
}

} // namespace

fs::path FindAssetsFolder(const std::string& given) {
    const char* fromEnvironment = std::getenv("RUNEWAKE_ASSETS");
    // An empty RUNEWAKE_ASSETS counts as unset and leads to the search.
    const std::string chosen = !given.empty() ? given : (fromEnvironment != nullptr ? fromEnvironment : "");
    if (!chosen.empty()) {
        std::error_code error;
        if (!fs::is_directory(chosen, error)) {
            throw ArgumentError("no such project folder: " + chosen);
        }
        return fs::path(chosen);
    }
    std::string looked;
    for (const fs::path& folder : SearchedFolders()) {
        if (HoldsProject(folder)) {
            return folder.lexically_normal();
        }
        looked += (looked.empty() ? "" : ", ") + folder.string();
    }
    throw ArgumentError("no project folder found (looked in " + looked +
                        "); give one with --assets DIR or RUNEWAKE_ASSETS");
}

} // namespace engine
