/*
 * Chooses the folder for saved games and checks that it can be used. ResolveDataDirectory only
 * builds a path and touches no disk; CheckDataDirectory takes such a path, rejects the empty one,
 * and tests the nearest existing folder without creating anything.
 */
#include "engine/core/Application.h"

#include "engine/core/Error.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing looks the same as an unset one, so the callers move on to the next
    // choice.
    return value == nullptr ? std::string() : std::string(value);
}

bool Writable(const std::filesystem::path& folder) {
    // Making an entry in a folder needs search permission as well as write permission.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}
} // namespace

std::string ResolveDataDirectory(const std::string& override) {
    if (!override.empty()) {
        return override;
    }
    if (std::string fromEnv = Env("RUNEWAKE_DATA_DIR"); !fromEnv.empty()) {
        return fromEnv;
    }
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg + "/runewake";
    }
    if (std::string home = Env("HOME"); !home.empty()) {
        return home + "/.local/share/runewake";
    }
    return {};
}

void CheckDataDirectory(const std::string& directory) {
    if (directory.empty()) {
        throw IoError("no folder for saved games: neither HOME nor XDG_DATA_HOME is set; name one with "
                      "--data-dir or RUNEWAKE_DATA_DIR");
    }
    const std::string shown = "the folder for saved games '" + directory + "'";
    std::error_code error;
    // An absolute path lets the climb below end at the root instead of at an empty path.
    std::filesystem::path existing = std::filesystem::absolute(directory, error);
    if (error) {
        throw IoError(shown + " cannot be resolved: " + error.message());
    }
    // The save folder creates what is missing: the nearest part that exists must take new entries.
    while (!std::filesystem::exists(existing, error) && existing.has_relative_path()) {
        // For /home/a/x/y where only /home/a exists, this climbs twice and /home/a is checked.
        existing = existing.parent_path();
    }
    if (!std::filesystem::is_directory(existing, error)) {
        throw IoError(shown + ": '" + existing.string() + "' is not a folder");
    }
    if (!Writable(existing)) {
        throw IoError(shown + ": '" + existing.string() + "' cannot be written to");
    }
}

} // namespace engine
