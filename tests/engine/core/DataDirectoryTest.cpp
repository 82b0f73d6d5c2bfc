// Where saved games go: the per-user default, no guess without HOME or XDG_DATA_HOME, and the start-up check
// that refuses a folder the save folder could not use.
#include "engine/core/Application.h"
#include "engine/core/Error.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or unsets an environment variable for the test's length.
class ScopedEnvironment {
public:
    // Swaps in the new value and keeps a copy of the old one, which the destructor puts back. The
    // copy matters because the pointer getenv returns may stop being valid once the variable is
    // changed.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // A null result means the variable was unset; old_ then stays empty, which the destructor
        // tells apart from a variable set to an empty string.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

// Turns a refusal into its message and a pass into an empty string, so a test can compare either
// with one EXPECT_EQ.
std::string RefusalOf(const std::string& directory) {
    try {
        engine::CheckDataDirectory(directory);
    } catch (const engine::IoError& error) {
        return error.what();
    }
    return {};
}

TEST(DataDirectoryTest, TheDefaultFollowsTheEnvironmentAndNeverGuesses) {
    const ScopedEnvironment noOverride("RUNEWAKE_DATA_DIR", nullptr);
    {
        const ScopedEnvironment xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(engine::ResolveDataDirectory(""), "/xdg/runewake");
        EXPECT_EQ(engine::ResolveDataDirectory("/given"), "/given");
    }
    // The inner scope has just restored whatever XDG_DATA_HOME held outside the test, so it must
    // be unset again before the HOME fallback can show.
    const ScopedEnvironment noXdg("XDG_DATA_HOME", nullptr);
    {
        const ScopedEnvironment home("HOME", "/home/player");
        EXPECT_EQ(engine::ResolveDataDirectory(""), "/home/player/.local/share/runewake");
    }
    const ScopedEnvironment noHome("HOME", nullptr);
    EXPECT_EQ(engine::ResolveDataDirectory(""), "") << "no folder relative to the working folder";
    EXPECT_NE(RefusalOf("").find("neither HOME nor XDG_DATA_HOME is set; name one with --data-dir"),
              std::string::npos);
}

TEST(DataDirectoryTest, OnlyAFolderThatTakesNewEntriesPasses) {
    const std::filesystem::path scratch = testsupport::ScratchFolder("data-directory");
    const std::string file = (scratch / "a-file").string();
    std::ofstream(file) << "x";
    EXPECT_EQ(RefusalOf(scratch.string()), "");
    // Three missing levels are accepted, because the closest folder that exists is the writable
    // scratch folder.
    EXPECT_EQ(RefusalOf((scratch / "not" / "yet" / "made").string()), "") << "the save folder makes it";
    EXPECT_EQ(RefusalOf(file), "the folder for saved games '" + file + "': '" + file + "' is not a folder");
    // The message names both the folder asked for and the entry above it that stands in the way.
    EXPECT_EQ(RefusalOf(file + "/saves"),
              "the folder for saved games '" + file + "/saves': '" + file + "' is not a folder");
    // Root passes permission checks whatever the mode bits say, so the 0555 folder below would not
    // be refused.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "every folder is writable for root";
    }
    const std::filesystem::path locked = scratch / "locked";
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    EXPECT_EQ(RefusalOf((locked / "saves").string()), "the folder for saved games '" +
                                                          (locked / "saves").string() + "': '" +
                                                          locked.string() + "' cannot be written to");
    ::chmod(locked.c_str(), 0755);
}

} // namespace
