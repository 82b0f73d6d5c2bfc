#pragma once
// Whole-file text operations and folders. Writes are atomic: a write that fails or is interrupted, even by
// a crash or a power cut, leaves the previous file whole.
#include <string>
#include <string_view>

namespace engine {

struct FileSystem {
    // Writes to a temporary file beside the target, flushes and syncs it, renames it over the target, then
    // syncs the folder. Throws IoError naming the path on failure; the target is then untouched.
    static void WriteAllTextAtomically(const std::string& path, std::string_view text);
    // The temporary that this process writes beside `path`: "<path>.<process id>.tmp".
    static std::string TemporaryPathFor(const std::string& path);
    // Throws IoError naming the path when the file is missing or unreadable.
    static std::string ReadAllText(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // Creates the folder and its missing parents; throws IoError on failure.
    static void CreateDirectories(const std::string& path);
    // True for a name that stands for exactly one entry inside a folder: not empty, not "." or "..",
    // and free of "/", "\" and NUL.
    static bool IsSinglePathComponent(std::string_view name);
    static std::string Join(const std::string& folder, const std::string& name);
};

} // namespace engine
