#pragma once
// Where the game keeps its per-user files.
#include <string>

namespace engine {

// The override when given, else RUNEWAKE_DATA_DIR, else $XDG_DATA_HOME/runewake, else
// ~/.local/share/runewake; empty when none of those is known (no guess relative to the working folder).
std::string ResolveDataDirectory(const std::string& override);

// Throws IoError, with a message that says what to do, unless saves can be made in `directory`: a folder
// this process may write in, or one it can create (its nearest existing parent is such a folder).
void CheckDataDirectory(const std::string& directory);

} // namespace engine
