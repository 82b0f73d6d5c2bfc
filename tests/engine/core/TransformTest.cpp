// World and local poses through the parent chain, re-parenting and rotation helpers.
#include "engine/core/Runtime.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Compares each component within 0.0001, since poses that pass through a rotation pick up rounding
// errors.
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

    // The child stands at (0, 0, 5) from the parent. The parent's quarter turn about Y points its
    // local X along world -Z, so that offset is -5 along local X.
    child.SetParent(&parent, true);
    ExpectNear(child.GetPosition(), {10, 0, 5});
    ExpectNear(child.GetLocalPosition(), {-5, 0, 0});

    // With false the local pose stays, so (-5, 0, 0) is now read as a world position.
    child.SetParent(nullptr, false);
    ExpectNear(child.GetPosition(), {-5, 0, 0});
}

TEST(TransformTest, ParentingUnderADescendantIsRefused) {
    engine::Runtime runtime;
    engine::Transform& root = runtime.CreateObject("Root").GetTransform();
    engine::Transform& leaf = runtime.CreateObject("Leaf", &root).GetTransform();
    // Accepting this would close a loop in the parent chain, and a walk up to the root would never
    // end.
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
    // LookAt takes a point, not a direction. Seen from the origin, (0, 0, -3) gives the unit
    // forward (0, 0, -1), with up left on Y.
    t.LookAt({0, 0, -3});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
}

} // namespace

namespace {

// The one-pass pose write must give the very bits of a position write followed by a rotation write (the
// game's replays depend on them), at a root and under a moved, turned and scaled parent, and must mark the
// whole subtree changed.
TEST(TransformTest, APoseWrittenInOneGoEqualsPositionThenRotationAndMarksTheSubtree) {
    engine::Runtime runtime;
    engine::Transform& parent = runtime.CreateObject("Parent").GetTransform();
    parent.SetPosition({3.25f, -1.5f, 7.0f});
    parent.SetEulerAngles({12.0f, 37.0f, -5.0f});
    parent.SetLocalScale({1.5f, 0.75f, 2.0f});
    const glm::vec3 position{-4.1f, 2.3f, 9.7f};
    // The length of about 1.0001 would expose a normalisation done on one of the two paths only.
    const glm::quat rotation = engine::EulerToQuat({3.0f, 211.0f, 0.5f}) * 1.0001f; // not unit length

    // Runs once at a root and once under the turned and scaled parent, with new objects each time.
    for (engine::Transform* const under : {static_cast<engine::Transform*>(nullptr), &parent}) {
        engine::Transform& twoWrites = runtime.CreateObject("TwoWrites", under).GetTransform();
        twoWrites.SetPosition(position);
        twoWrites.SetRotation(rotation);
        engine::Transform& oneWrite = runtime.CreateObject("OneWrite", under).GetTransform();
        engine::Transform& grandchild =
            runtime.CreateObject("Grandchild", &runtime.CreateObject("Child", &oneWrite).GetTransform())
                .GetTransform();
        // New transforms start out changed, so without clearing all three flags the checks below
        // would pass even if the write marked nothing.
        oneWrite.ClearChanged();
        grandchild.ClearChanged();
        grandchild.GetParent()->ClearChanged();

        oneWrite.SetPositionAndRotation(position, rotation);

        const glm::vec3 p1 = twoWrites.GetLocalPosition();
        const glm::vec3 p2 = oneWrite.GetLocalPosition();
        const glm::quat r1 = twoWrites.GetLocalRotation();
        const glm::quat r2 = oneWrite.GetLocalRotation();
        // Compares raw bytes rather than values: a difference in the last bit fails, and so would
        // 0 against -0, which == treats as equal.
        EXPECT_EQ(std::memcmp(&p1, &p2, sizeof p1), 0) << (under == nullptr ? "at a root" : "under a parent");
        EXPECT_EQ(std::memcmp(&r1, &r2, sizeof r1), 0) << (under == nullptr ? "at a root" : "under a parent");
        EXPECT_TRUE(oneWrite.HasChanged());
        EXPECT_TRUE(grandchild.GetParent()->HasChanged());
        EXPECT_TRUE(grandchild.HasChanged());
    }
}

} // namespace
