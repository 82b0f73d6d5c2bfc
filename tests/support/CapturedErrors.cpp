/*
 * Filters the captured log down to Error lines, ending each with a newline; no errors give an
 * empty string.
 */
#include "tests/support/CapturedErrors.h"

#include "engine/core/Log.h"

namespace testsupport {

std::string CapturedErrors() {
    std::string lines;
    for (const engine::LogLine& line : engine::Log::Captured()) {
        if (line.level == engine::LogLevel::Error) {
            lines += line.text + "\n";
        }
    }
    return lines;
}

} // namespace testsupport
