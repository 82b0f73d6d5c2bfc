#pragma once
// Text resources shipped with the game, under the project's Resources folder, loaded by their path relative
// to it without extension ("MonstersData/Goblin" finds Resources/MonstersData/Goblin.json). An absolute path,
// or one that would leave the folder, is refused with ArgumentError; a resource that is not there is none.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // From the Resources folder of the running runtime's project (before one is loaded: of the project
    // FindAssetsFolder finds).
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::string> LoadText(const std::filesystem::path& folder, std::string_view path);
    static std::filesystem::path Folder();
    // The running runtime's project folder, or the one FindAssetsFolder finds when none is loaded.
    static std::filesystem::path ProjectFolder();
};

} // namespace engine
