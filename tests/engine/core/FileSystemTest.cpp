// Whole-file writes that never leave a half-written file, and the one-component name check.
#include "engine/core/FileSystem.h"

#include "engine/core/Error.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::FileSystem;

// Checks that an atomic write either replaces the whole file or leaves what was there, on success,
// on failure and with two processes writing at once. Each fixture test works in the scratch folder
// that SetUp asks for and builds its paths with PathOf. The two-process test forks, so its child
// reports through the exit status and the parent waits for it before reading the file. The name
// check at the end needs no folder and stands outside the fixture.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testsupport::ScratchFolder("file-system"); }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    std::filesystem::path folder_;
};

TEST_F(FileSystemTest, WritesReplaceTheWholeFileAndLeaveNoTemporary) {
    const std::string path = PathOf("record.json");
    // The first text is longer than the second, so writing over it in place without shortening the
    // file would leave a tail that the read below shows.
    FileSystem::WriteAllTextAtomically(path, "{\"a\":1,\"long\":\"xxxxxxxxxxxxxxxx\"}");
    FileSystem::WriteAllTextAtomically(path, "{\"a\":2}");
    EXPECT_EQ(FileSystem::ReadAllText(path), "{\"a\":2}");
    // Counts the folder's entries: one means that only record.json is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(FileSystemTest, AFailedWriteLeavesThePreviousStateWhole) {
    const std::string blocked = PathOf("blocked.json");
    std::filesystem::create_directory(blocked); // a folder where the file should go: the rename fails
    EXPECT_THROW(FileSystem::WriteAllTextAtomically(blocked, "{}"), engine::IoError);
    EXPECT_TRUE(FileSystem::DirectoryExists(blocked));
    EXPECT_FALSE(std::filesystem::exists(FileSystem::TemporaryPathFor(blocked)));
    // A missing parent folder is an error too; the write does not create it.
    EXPECT_THROW(FileSystem::WriteAllTextAtomically(PathOf("missing/x.json"), "{}"), engine::IoError);
    EXPECT_THROW(FileSystem::ReadAllText(PathOf("absent.json")), engine::IoError);
}

// Two processes saving the same file at once: neither write fails, and the file is always one of them whole.
TEST_F(FileSystemTest, TwoProcessesSavingOneFileNeverFailEachOther) {
    const std::string path = PathOf("shared.json");
    // Both texts have the same length but share no letter, so a mixture of two writes equals
    // neither.
    const std::string mine(4096, 'p');
    const std::string theirs(4096, 'c');
    constexpr int kWrites = 300;
    // Counts failures instead of stopping at the first, so both processes go through all their
    // writes and keep overlapping.
    auto save = [&](const std::string& text) {
        int failures = 0;
        for (int i = 0; i < kWrites; ++i) {
            try {
                FileSystem::WriteAllTextAtomically(path, text);
            } catch (const engine::IoError&) {
                ++failures;
            }
        }
        return failures;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must end here: returning would run the rest of the tests a second time, and a
    // failed expectation in it would not reach the parent's results.
    if (child == 0) {
        ::_exit(save(theirs) == 0 ? 0 : 1);
    }
    const int failures = save(mine);
    int status = 0;
    // The child has to be finished before the file is read, or the text could still change.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's writes failed";
    const std::string text = FileSystem::ReadAllText(path);
    // Either process may write last, so both texts are right.
    EXPECT_TRUE(text == mine || text == theirs);
}

TEST(PathComponentTest, OnlySingleEntryNamesPass) {
    const struct {
        // A std::string with a given length can hold a zero byte; built from the bare literal,
        // "a\0b" would end up as the valid name "a".
        std::string name;
        bool valid;
    } rows[] = {{"PlayerData", true},
                {"Stat Strength", true},
                {".hidden", true},
                {"", false},
                {".", false},
                {"..", false},
                {"a/b", false},
                {"a\\b", false},
                {std::string("a\0b", 3), false},
                {"/etc", false}};
    for (const auto& row : rows) {
        EXPECT_EQ(FileSystem::IsSinglePathComponent(row.name), row.valid) << row.name;
    }
}

} // namespace
