#pragma once
// Component-wise closeness of vectors, for the view tests.
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace engine {

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace engine
