#pragma once
// Whole-file text reads for the data loaders, with the same size limit as the JSON reader.
#include <filesystem>
#include <string>

namespace engine {

// The file's bytes; DataError naming the file when it cannot be read or is too large.
std::string ReadTextFile(const std::filesystem::path& path);

} // namespace engine
