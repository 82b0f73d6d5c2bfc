#include "DataTestTypes.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace datatest {

std::filesystem::path FixtureProject() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "project";
}

std::filesystem::path ScratchFolder() {
    // Tests run in parallel: each gets its own folder.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    const char* root = std::getenv("RUNEWAKE_TEST_TMP");
    const std::filesystem::path folder =
        std::filesystem::path(root != nullptr ? root : std::filesystem::temp_directory_path().string()) /
        "data" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace datatest
