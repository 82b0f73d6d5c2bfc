#pragma once
// Reads a project folder (what an editor would author) and loads it into a runtime:
//
//     data/**/<Name>.asset.json    {"type": "<registered type>", "fields": {...}}; the stem is the asset's
//                                  name, unique in the project
//     prefabs/<Name>.prefab.json   one object tree (see ObjectTemplate)
//     scenes/<Name>.scene.json     {"objects": [...]}
//     scenes/build.json            {"scenes": ["<Name>", ...]}: the build list, index 0 first
//     Resources/**                 text resources (see Resources)
//
// Everything is checked before anything is made; then the assets are created, the prefabs built, and every
// field filled, so that assets and prefabs may refer to each other in any order. Every problem is one line
// that names the file and the object or field. The types the files name must be registered first: the
// loader knows only what its caller has registered (RegisterEngineTypes, then the game's own types).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct ProjectFile {
    std::string path; // as shown in messages
    std::string text;
};

// The texts of a project, as read from its folder (or given directly, as the fuzzers and tests do).
struct ProjectSources {
    std::filesystem::path directory;
    std::vector<ProjectFile> assets;
    std::vector<ProjectFile> prefabs;
    std::vector<ProjectFile> scenes;
    std::optional<ProjectFile> buildList;
    std::vector<std::string> problems; // files that could not be read or do not belong where they lie
};

class ProjectLoader {
public:
    static ProjectSources ReadSources(const std::filesystem::path& directory);
    // Every problem of the project, one line each; empty when it loads.
    static std::vector<std::string> Check(const ProjectSources& sources);
    // Loads into the runtime's AssetDatabase and sets the runtime's build list; the first problem throws
    // DataError, and then nothing has been made.
    static void Load(Runtime& runtime, const ProjectSources& sources);
};

// Start-up: the project of `directory` (RUNEWAKE_ASSETS_DIR for the game) into the runtime.
void LoadProject(Runtime& runtime, const std::filesystem::path& directory);

} // namespace engine
