// The change flags read through the parent chain, and the list of moved watches that lets a consumer visit
// only what moved: what lists a watch, how often, in what order, and what takes it out.
#include "engine/core/TransformChanges.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Transform;
using engine::TransformChanges;
using engine::TransformWatch;

// Watches are locals of the test bodies, so they die before the two fixture members; each test
// therefore unwatches the ones still attached before it returns.
class TransformChangesTest : public ::testing::Test {
protected:
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return runtime.CreateObject(name, parent).GetTransform();
    }
    // Fills a fresh vector, so the result holds only what was listed since the previous Take. Some
    // tests call it just to empty the list before the step they check.
    std::vector<TransformWatch*> Take() {
        std::vector<TransformWatch*> moved;
        changes.Take(moved);
        return moved;
    }
    engine::Runtime runtime;
    TransformChanges changes;
};

TEST_F(TransformChangesTest, AFlagHoldsFromAMoveOfItselfOrAnAncestorUntilItIsCleared) {
    Transform& parent = Make("Parent");
    Transform& child = Make("Child", &parent);
    Transform& grandchild = Make("Grandchild", &child);
    EXPECT_TRUE(grandchild.HasChanged()) << "a new transform has changed";
    for (Transform* t : {&parent, &child, &grandchild}) {
        t->ClearChanged();
    }
    EXPECT_FALSE(grandchild.HasChanged());
    parent.SetPosition({1, 0, 0});
    EXPECT_TRUE(parent.HasChanged());
    EXPECT_TRUE(child.HasChanged());
    EXPECT_TRUE(grandchild.HasChanged());
    // Clearing the middle of the chain shows that the grandchild keeps its own flag and doesn't
    // read it off the child.
    child.ClearChanged();
    EXPECT_FALSE(child.HasChanged()) << "each flag is cleared on its own";
    EXPECT_TRUE(grandchild.HasChanged());

    grandchild.ClearChanged();
    grandchild.SetParent(&parent, false);
    EXPECT_TRUE(grandchild.HasChanged()) << "a new parent changes it";
    EXPECT_FALSE(child.HasChanged());
}

TEST_F(TransformChangesTest, AWatchIsListedOnceUntilTakenInTheOrderOfFirstMoves) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    // A watch on a transform whose flag is still set is listed at once, so the flags go down
    // before anything is watched.
    a.ClearChanged();
    b.ClearChanged();
    TransformWatch onA;
    TransformWatch onB;
    TransformWatch secondOnA; // two colliders of one object
    changes.Watch(onA, a);
    changes.Watch(onB, b);
    changes.Watch(secondOnA, a);
    EXPECT_TRUE(Take().empty()) << "nothing moved since the flags were cleared";

    // Three moves of two transforms: b comes first and its second move adds nothing, which gives
    // onB followed by both watches on a.
    b.SetPosition({1, 0, 0});
    a.SetPosition({2, 0, 0});
    b.SetPosition({3, 0, 0});
    const std::vector<TransformWatch*> moved = Take();
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0], &onB);
    // The order between two watches of one transform is left open, so either is accepted.
    EXPECT_TRUE((moved[1] == &onA && moved[2] == &secondOnA) || (moved[1] == &secondOnA && moved[2] == &onA));
    EXPECT_TRUE(Take().empty());

    // This move lists both watches on a; unwatching onA before the Take must remove that one entry
    // and keep the other.
    a.SetPosition({4, 0, 0});
    TransformChanges::Unwatch(onA);
    EXPECT_EQ(Take(), std::vector<TransformWatch*>{&secondOnA}) << "an unwatched one leaves the list";
    EXPECT_EQ(onA.Watched(), nullptr);
    TransformChanges::Unwatch(secondOnA);
    TransformChanges::Unwatch(onB);
}

TEST_F(TransformChangesTest, AWatchOnAChangedTransformIsListedAtOnce) {
    Transform& fresh = Make("Fresh");
    TransformWatch watch;
    // The flag from creation was never cleared, so the watch is listed without any move.
    changes.Watch(watch, fresh);
    EXPECT_EQ(Take(), std::vector<TransformWatch*>{&watch});
    TransformChanges::Unwatch(watch);
}

TEST_F(TransformChangesTest, AMoveListsTheWatchesBelowWhereverTheSubtreeWentSince) {
    Transform& grandparent = Make("Grandparent");
    Transform& parent = Make("Parent");
    Transform& child = Make("Child", &parent);
    Transform& sibling = Make("Sibling", &parent);
    for (Transform* t : {&grandparent, &parent, &child, &sibling}) {
        t->ClearChanged();
    }
    TransformWatch watch;
    changes.Watch(watch, child);

    parent.SetPosition({1, 0, 0});
    EXPECT_EQ(Take(), std::vector<TransformWatch*>{&watch});
    parent.SetParent(&grandparent);
    // Drops whatever the re-parenting listed, so that the next check sees the grandparent's move
    // alone.
    Take();
    grandparent.SetPosition({0, 2, 0});
    EXPECT_EQ(Take(), std::vector<TransformWatch*>{&watch}) << "the subtree took its watch to its new parent";
    // A move travels down the tree, not sideways: the sibling shares the parent but has no watch
    // below it.
    sibling.SetPosition({0, 0, 3});
    EXPECT_TRUE(Take().empty());

    child.SetParent(nullptr);
    Take();
    grandparent.SetPosition({0, 4, 0});
    parent.SetPosition({5, 0, 0});
    EXPECT_TRUE(Take().empty()) << "a move of its old ancestors no longer reaches it";
    TransformChanges::Unwatch(watch);
}

TEST_F(TransformChangesTest, AFreedTransformLeavesTheListAndLetsGoOfItsWatch) {
    engine::SceneObject& parent = runtime.CreateObject("Parent");
    Transform& child = Make("Child", &parent.GetTransform());
    Transform& other = Make("Other");
    TransformWatch onChild;
    TransformWatch onOther;
    changes.Watch(onChild, child);
    changes.Watch(onOther, other);
    // Both transforms are new and so listed by Watch; the list is emptied so the moves below fill
    // it again.
    Take();
    parent.GetTransform().SetPosition({1, 0, 0});
    other.SetPosition({1, 0, 0});
    // Destroying the parent takes the watched child with it while its watch is still listed. The
    // checks wait for a frame step, after which only the other watch may remain.
    runtime.Destroy(parent);
    runtime.StepFrames(1);
    EXPECT_EQ(onChild.Watched(), nullptr);
    EXPECT_EQ(Take(), std::vector<TransformWatch*>{&onOther});
    TransformChanges::Unwatch(onChild); // nothing left to let go of
    TransformChanges::Unwatch(onOther);
}

} // namespace
