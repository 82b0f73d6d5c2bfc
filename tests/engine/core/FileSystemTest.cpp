// Whole-file writes that never leave a half-written file, and the one-component name check.
#include "engine/core/FileSystem.h"

#include "engine/core/Error.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using engine::FileSystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testsupport::ScratchFolder("file-system"); }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    std::filesystem::path folder_;
};

TEST_F(FileSystemTest, WritesReplaceTheWholeFileAndLeaveNoTemporary) {
    const std::string path = PathOf("record.json");
    FileSystem::WriteAllTextAtomically(path, "{\"a\":1,\"long\":\"xxxxxxxxxxxxxxxx\"}");
    FileSystem::WriteAllTextAtomically(path, "{\"a\":2}");
    EXPECT_EQ(FileSystem::ReadAllText(path), "{\"a\":2}");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(FileSystemTest, AFailedWriteLeavesThePreviousStateWhole) {
    const std::string blocked = PathOf("blocked.json");
    std::filesystem::create_directory(blocked); // a folder where the file should go: the rename fails
    EXPECT_THROW(FileSystem::WriteAllTextAtomically(blocked, "{}"), engine::IoError);
    EXPECT_TRUE(FileSystem::DirectoryExists(blocked));
    EXPECT_FALSE(std::filesystem::exists(blocked + ".tmp"));
    EXPECT_THROW(FileSystem::WriteAllTextAtomically(PathOf("missing/x.json"), "{}"), engine::IoError);
    EXPECT_THROW(FileSystem::ReadAllText(PathOf("absent.json")), engine::IoError);
}

TEST(PathComponentTest, OnlySingleEntryNamesPass) {
    const struct {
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
