// An object's components-version: what lets a cache of its components tell, from one cache line, whether the
// list is still the one it saw.
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Marker final : public Component {};

TEST(ComponentsVersionTest, EveryAddGivesAVersionNoObjectHadAndARemovalChangesTheCount) {
    Runtime runtime;
    SceneObject& first = runtime.CreateObject("First");
    SceneObject& second = runtime.CreateObject("Second");
    EXPECT_NE(first.ComponentsVersion(), second.ComponentsVersion()); // two bare objects differ already

    const uint32_t bare = first.ComponentsVersion();
    Marker& marker = first.AddComponent<Marker>();
    const uint32_t withMarker = first.ComponentsVersion();
    EXPECT_NE(withMarker, bare);
    second.AddComponent<Marker>();
    EXPECT_NE(second.ComponentsVersion(), withMarker);

    // A removal leaves the version and shortens the list; an add after it gives yet another version, so the
    // same length with another last component still tells.
    runtime.Destroy(marker);
    runtime.StepFrame();
    EXPECT_EQ(first.ComponentsVersion(), withMarker);
    EXPECT_EQ(first.Components().size(), 1u);
    first.AddComponent<Marker>();
    EXPECT_EQ(first.Components().size(), 2u);
    EXPECT_NE(first.ComponentsVersion(), withMarker);
    EXPECT_NE(first.ComponentsVersion(), bare);
}

} // namespace
} // namespace engine
