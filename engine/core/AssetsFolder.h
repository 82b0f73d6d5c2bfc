#pragma once
// Where the project's assets are, so that a moved or copied checkout still finds its own: the folder given
// (--assets), else RUNEWAKE_ASSETS, else an "assets" folder beside the executable's own tree (its folder or
// one of the three above it), else "assets" in the working folder. A folder found by searching must hold
// scenes/build.json; one given by hand is taken as it is.
#include <filesystem>
#include <string>

namespace engine {

// Throws ArgumentError naming every place it looked when none holds a project.
std::filesystem::path FindAssetsFolder(const std::string& given = {});

} // namespace engine
