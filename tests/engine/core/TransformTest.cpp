// World and local poses through the parent chain, re-parenting and rotation helpers.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    engine::Runtime runtime;
    engine::Transform& parent = runtime.CreateObject("Parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    engine::Transform& child = runtime.CreateObject("Child").GetTransform();
    child.SetPosition({10, 0, 5});

    child.SetParent(&parent, true);
    ExpectNear(child.GetPosition(), {10, 0, 5});
    ExpectNear(child.GetLocalPosition(), {-5, 0, 0});

    child.SetParent(nullptr, false);
    ExpectNear(child.GetPosition(), {-5, 0, 0});
}

TEST(TransformTest, ParentingUnderADescendantIsRefused) {
    engine::Runtime runtime;
    engine::Transform& root = runtime.CreateObject("Root").GetTransform();
    engine::Transform& leaf = runtime.CreateObject("Leaf", &root).GetTransform();
    EXPECT_THROW(root.SetParent(&leaf), engine::ArgumentError);
}

TEST(TransformTest, EulerAnglesAndDirectionsAgree) {
    engine::Runtime runtime;
    engine::Transform& t = runtime.CreateObject("T").GetTransform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    t.SetEulerAngles({30, 45, 10});
    ExpectNear(t.GetEulerAngles(), {30, 45, 10});

    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -3});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
}

} // namespace
