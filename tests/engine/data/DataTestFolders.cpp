/*
 * Finds the fixture project beside this source file and a scratch folder named after the current
 * test, so ScratchFolder needs a running test.
 */
#include "DataTestTypes.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace datatest {

std::filesystem::path FixtureProject() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "project";
}

std::filesystem::path ScratchFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return testsupport::ScratchFolder(std::string(test->test_suite_name()) + "." + test->name());
}

} // namespace datatest
