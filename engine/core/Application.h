#pragma once
// Where the game keeps its per-user files.
#include <string>

namespace engine {

// The override when given, else RUNEWAKE_DATA_DIR, else $XDG_DATA_HOME/runewake, else
// ~/.local/share/runewake.
std::string ResolveDataDirectory(const std::string& override);

} // namespace engine
