/*
 * Reads a whole file into a string, byte for byte, and reports the failures it detects as a
 * DataError that names the path.
 */
#include "engine/data/TextFile.h"

#include "engine/data/DataError.h"
#include "engine/data/JsonValue.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

std::string ReadTextFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        throw DataError(path.string() + ": cannot be read: " + error.message());
    }
    if (size > JsonValue::kMaxTextBytes) {
        throw DataError(path.string() + ": refused: larger than " +
                        std::to_string(JsonValue::kMaxTextBytes >> 20) + " MiB");
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Tests the input stream, not text: inserting an empty buffer sets the fail bit on text,
    // though an empty file is valid.
    if (!file) {
        throw DataError(path.string() + ": cannot be read");
    }
    return std::move(text).str();
}

} // namespace engine
