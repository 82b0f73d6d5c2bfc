#pragma once
// The error lines the log captured since it was last cleared, one a line, so that a test can show them when
// it expects none.
#include <string>

namespace testsupport {

std::string CapturedErrors();

} // namespace testsupport
