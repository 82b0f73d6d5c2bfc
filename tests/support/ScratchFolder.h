#pragma once
// A fresh folder of a test's own under the system's temporary folder. Each test process keeps its folders
// under one root named after its process id and removes that root when it exits, so parallel runs (and the
// default and sanitizer builds side by side) never meet, and nothing is left behind.
#include <filesystem>
#include <string>

namespace testsupport {

// Emptied if it exists; made if it does not.
std::filesystem::path ScratchFolder(const std::string& name);

} // namespace testsupport
