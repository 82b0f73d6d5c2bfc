#include "tests/support/ScratchFolder.h"

#include <unistd.h>

namespace testsupport {

namespace {
// Removes the process's root at a normal exit. A forked child leaves with _exit and never runs this.
struct ProcessRoot {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("runewake-tests-" + std::to_string(::getpid()));
    ~ProcessRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
} // namespace

std::filesystem::path ScratchFolder(const std::string& name) {
    static const ProcessRoot root;
    const std::filesystem::path folder = root.path / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace testsupport
