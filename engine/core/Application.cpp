#include "engine/core/Application.h"

#include <cstdlib>

namespace engine {

namespace {
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}
} // namespace

std::string ResolveDataDirectory(const std::string& override) {
    if (!override.empty()) {
        return override;
    }
    if (std::string fromEnv = Env("RUNEWAKE_DATA_DIR"); !fromEnv.empty()) {
        return fromEnv;
    }
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty()) {
        return xdg + "/runewake";
    }
    std::string home = Env("HOME");
    return (home.empty() ? std::string(".") : home) + "/.local/share/runewake";
}

} // namespace engine
