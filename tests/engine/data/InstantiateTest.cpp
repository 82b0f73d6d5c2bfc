/*
 * Clones live objects, prefabs and components with engine::Instantiate and checks what the copy
 * holds: tree, pose, tag, layer, serialized fields and the order of its lifecycle steps. The
 * fixture loads a project into its own runtime, and the tests then build templates there or use
 * the prefab found in it. One rule runs through the reference checks: a reference to something
 * inside the cloned tree must lead to the copy's counterpart, and one to something outside must
 * stay as it was. Lifecycle steps are read from the shared Steps() log, which has to be cleared
 * before the call being measured.
 */
#include "engine/data/cloning/Instantiate.h"

#include "DataTestTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace datatest {
namespace {

using engine::SceneObject;

// The pointers fire and bolt are looked up in this fixture's own runtime, so they may be used only
// while that runtime lives.
class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        engine::LoadProject(runtime, FixtureProject());
        fire = runtime.GetSystem<engine::AssetDatabase>().Find<TestAsset>("Fire");
        bolt = runtime.GetSystem<engine::AssetDatabase>().FindPrefab("Bolt");
        // The log outlives a single test, so it is emptied last, after loading; otherwise earlier
        // entries would break the exact comparisons below.
        Steps().clear();
    }
    // Compares by the length of the difference, with a tolerance of 1e-5, for positions that went
    // through parent or rotation arithmetic. Values that are merely copied are compared exactly
    // instead. A failure prints a, the actual position.
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
        EXPECT_NEAR(glm::length(a - b), 0.0f, 1e-5f) << a.x << " " << a.y << " " << a.z;
    }

    engine::Runtime runtime;
    TestAsset* fire = nullptr;
    const SceneObject* bolt = nullptr;
};

TEST_F(InstantiateTest, APrefabCloneKeepsItsTreeAndRedirectsInnerReferences) {
    SceneObject& holder = runtime.CreateObject("Holder");
    // The holder stands away from the origin so that local and world pose differ: the clone's
    // local position is (0, 1, 0) while its world position would be (10, 1, 0).
    holder.GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject& clone = engine::Instantiate(*bolt, &holder.GetTransform());

    EXPECT_EQ(clone.GetName(), "Bolt");
    EXPECT_EQ(clone.Tag(), "Projectile");
    EXPECT_EQ(clone.Layer(), 3);
    EXPECT_FALSE(clone.ActiveSelf()); // the template's active state
    EXPECT_EQ(clone.GetTransform().GetParent(), &holder.GetTransform());
    // Under a parent, the template's pose becomes the clone's local pose.
    EXPECT_EQ(clone.GetTransform().GetLocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(clone.GetTransform().GetLocalScale(), glm::vec3(2.0f));
    // The angle is worked out from the stored rotation, so it gets a tolerance, unlike the copied
    // position and scale.
    EXPECT_NEAR(clone.GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
    // An assertion, not an expectation, because Child(0) below needs the child to exist.
    ASSERT_EQ(clone.ChildCount(), 1u);
    SceneObject& tip = clone.Child(0);
    EXPECT_EQ(tip.GetName(), "Tip");
    EXPECT_EQ(tip.GetTransform().GetLocalPosition(), glm::vec3(0, 0, 1));

    Probe& root = *clone.GetComponent<Probe>();
    Probe& tipProbe = *tip.GetComponent<Probe>();
    EXPECT_EQ(root.hp, 5);
    // The next four references cover an object, a component and a transform inside the tree, and a
    // link from the child back up to the root, so the redirection has to work in both directions.
    EXPECT_EQ(root.target.Get(), &tip);
    EXPECT_EQ(root.buddy.Get(), &tipProbe);
    EXPECT_EQ(root.point.Get(), &tip.GetTransform());
    EXPECT_EQ(tipProbe.buddy.Get(), &root);
    EXPECT_EQ(root.asset.Get(), fire); // outside the tree: kept
    tipProbe.onHit.Invoke(3);          // bound to the clone's root, not the prefab's
    EXPECT_EQ(root.hits, std::vector<int32_t>{3});
    // The prefab's own probe must not hear the call. A callback still bound to the template would
    // have added the 3 here.
    EXPECT_TRUE(bolt->GetComponent<Probe>()->hits.empty());

    // An inactive clone's creation steps wait for its first activation, then run before its enable steps.
    EXPECT_TRUE(Steps().empty());
    clone.SetActive(true);
    // Both Awake steps come before the first OnEnable, and within each group the parent comes
    // before its child. The hp values show that the fields were already copied when Awake ran.
    const std::vector<std::string> expected{"Awake Bolt hp=5", "Awake Tip hp=1", "OnEnable Bolt",
                                            "OnEnable Tip"};
    EXPECT_EQ(Steps(), expected);
}

TEST_F(InstantiateTest, AnActiveLiveObjectClonedAtAPoseRunsItsStepsInsideTheCall) {
    SceneObject& original = runtime.CreateObject("Guard");
    original.GetTransform().SetLocalScale({3, 3, 3});
    original.GetTransform().SetLocalPosition({1, 1, 1});
    Probe& probe = original.AddComponent<Probe>();
    probe.hp = 9;
    probe.target = &original;
    probe.asset = fire;
    probe.hits = {1, 2};
    probe.runtimeCounter = 5;
    // A disabled component still gets its Awake but no OnEnable, which is why the expected list
    // below has no "OnEnable Guard".
    probe.SetEnabled(false);
    SceneObject& child = runtime.CreateObject("Eye", &original.GetTransform());
    child.SetTag("Sensor");
    child.SetLayer(4);
    child.AddComponent<Probe>().buddy = &probe;
    // Let the originals go through a frame, then drop what they logged, so that the list compared
    // below holds only the clone's steps.
    runtime.StepFrame();
    Steps().clear();

    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    SceneObject& clone = engine::Instantiate(original, glm::vec3(5, 0, 0), turn);
    // Read straight after the call with no frame between, which proves that the steps ran inside
    // Instantiate. Here too all Awake steps come before the enable step.
    const std::vector<std::string> expected{"Awake Guard hp=9", "Awake Eye hp=0", "OnEnable Eye"};
    EXPECT_EQ(Steps(), expected);

    ExpectNear(clone.GetTransform().GetPosition(), {5, 0, 0});
    // The call gives position and rotation only, so the scale still comes from the template.
    EXPECT_EQ(clone.GetTransform().GetLocalScale(), glm::vec3(3.0f));
    // A quaternion and its negation are the same rotation, so the absolute value of the dot
    // product is compared with 1 instead of comparing the components.
    EXPECT_NEAR(glm::abs(glm::dot(clone.GetTransform().GetRotation(), turn)), 1.0f, 1e-5f);
    EXPECT_EQ(clone.GetTransform().GetParent(), nullptr);
    Probe& copy = *clone.GetComponent<Probe>();
    EXPECT_FALSE(copy.IsEnabled());
    EXPECT_EQ(copy.target.Get(), &clone);
    EXPECT_EQ(copy.asset.Get(), fire);
    // The template held {1, 2} here and 5 in runtimeCounter, so a copy of the whole component's
    // memory would fail these two checks.
    EXPECT_TRUE(copy.hits.empty()); // run-time fields start at their defaults
    EXPECT_EQ(copy.runtimeCounter, 0);
    SceneObject& eye = clone.Child(0);
    EXPECT_EQ(eye.Tag(), "Sensor");
    EXPECT_EQ(eye.Layer(), 4);
    EXPECT_EQ(eye.GetComponent<Probe>()->buddy.Get(), &copy);
    EXPECT_EQ(probe.target.Get(), &original); // the template is untouched
}

// The ways of placing a clone differ in which space the pose is taken in. The template has local
// position (1, 0, 0) under a parent at (0, 0, 10), so its world position is (1, 0, 10) and each
// reading gives a different result.
TEST_F(InstantiateTest, PlacementsOfTheRoot) {
    SceneObject& parent = runtime.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({0, 0, 10});
    SceneObject& original = runtime.CreateObject("Thing", &parent.GetTransform());
    original.GetTransform().SetLocalPosition({1, 0, 0});

    // With no placement given, the clone has no parent but stays where the template is seen in the
    // world.
    SceneObject& atTemplate = engine::Instantiate(original);
    EXPECT_EQ(atTemplate.GetTransform().GetParent(), nullptr);
    ExpectNear(atTemplate.GetTransform().GetPosition(), {1, 0, 10});

    // An explicit null parent is not the same as leaving it out: the template's local pose is used
    // as it is, so the parent's offset of 10 is lost.
    SceneObject& asRoot = engine::Instantiate(original, nullptr);
    ExpectNear(asRoot.GetTransform().GetPosition(), {1, 0, 0});

    // A given pose is in world space even when a parent is given. The local position is therefore
    // (0, 2, 0) minus (0, 0, 10), which is (0, 2, -10). The quaternion takes w first, so (1, 0, 0,
    // 0) is no rotation.
    SceneObject& under =
        engine::Instantiate(original, glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0), &parent.GetTransform());
    EXPECT_EQ(under.GetTransform().GetParent(), &parent.GetTransform());
    ExpectNear(under.GetTransform().GetPosition(), {0, 2, 0});
    ExpectNear(under.GetTransform().GetLocalPosition(), {0, 2, -10});
}

// Cloning a component clones the object it sits on, with that object as the root of the copied
// tree, and returns the matching component of the copy. Here the root is Tip, so its parent Bolt
// is not cloned.
TEST_F(InstantiateTest, AComponentTemplateGivesItsCounterpart) {
    const Probe& tipProbe = *bolt->Child(0).GetComponent<Probe>();
    Probe& clone = engine::Instantiate(tipProbe, nullptr);
    EXPECT_EQ(clone.GetObject().GetName(), "Tip");
    EXPECT_EQ(clone.hp, 1);
    EXPECT_EQ(clone.GetObject().GetTransform().GetParent(), nullptr);
    // The same reference was redirected when the whole prefab was cloned. What counts as inside
    // depends on the object the clone starts from.
    EXPECT_EQ(clone.buddy.Get(), bolt->GetComponent<Probe>()); // outside the cloned tree: kept
}

// A record holding a reference, for copies that reach into records and lists.
struct Pouch {
    int32_t count = 0;
    std::string label;
    engine::Handle<engine::SceneObject> holder;
    static void Reflect(engine::TypeBuilder<Pouch>& type) {
        type.Field("count", &Pouch::count).Field("label", &Pouch::label).Field("holder", &Pouch::holder);
    }
};

// One serialized field of each kind a component may have, with a run-time field among them.
class Kit final : public engine::Component {
public:
    bool ready = false;
    int32_t level = 0;
    float weight = 0.0f;
    // It is left out of Reflect below, and that alone makes it run-time: cloning goes by the
    // registered fields. The test sets it to 11 and expects 0 in the copy.
    int32_t scratch = 0; // run-time only
    Mode mode = Mode::Off;
    glm::vec3 offset{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::string title;
    Pouch main;
    std::vector<Pouch> spares;
    std::vector<engine::Handle<engine::Transform>> marks;
    engine::Handle<engine::Object> anything;

    static void Reflect(engine::TypeBuilder<Kit>& type) {
        type.Field("ready", &Kit::ready)
            .Field("level", &Kit::level)
            .Field("weight", &Kit::weight)
            .Field("mode", &Kit::mode)
            .Field("offset", &Kit::offset)
            .Field("turn", &Kit::turn)
            .Field("title", &Kit::title)
            .Field("main", &Kit::main)
            .Field("spares", &Kit::spares)
            .Field("marks", &Kit::marks)
            .Field("anything", &Kit::anything);
    }
};

// The registry is one shared instance for the whole process, so the types are registered by a
// static initializer, which runs once however many tests call this.
void RegisterKit() {
    static const bool registered = [] {
        engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
        registry.Register<Pouch>("ClonePouch", &Pouch::Reflect);
        registry.Register<Kit, engine::Component>("CloneKit", &Kit::Reflect);
        return true;
    }();
    (void)registered;
}

TEST_F(InstantiateTest, EveryKindOfFieldIsCopiedAndReferencesInRecordsAndListsAreRedirected) {
    RegisterKit();
    SceneObject& outside = runtime.CreateObject("Shelf");
    SceneObject& pack = runtime.CreateObject("Pack");
    SceneObject& pocket = runtime.CreateObject("Pocket", &pack.GetTransform());
    Kit& kit = pack.AddComponent<Kit>();
    Kit& inner = pocket.AddComponent<Kit>();
    kit.ready = true;
    kit.level = -7;
    kit.weight = 2.5f;
    kit.scratch = 11;
    kit.mode = Mode::Auto;
    kit.offset = {1, 2, 3};
    kit.turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    kit.title = std::string(40, 'k'); // longer than any short-string buffer
    kit.main = {3, "main", &pocket};
    // One reference of each sort inside a list of records: into the tree, out of it, and empty.
    // The marks below repeat the pattern with bare handles in a list.
    kit.spares = {{1, "inside", &pack}, {2, "outside", &outside}, {0, "", nullptr}};
    kit.marks = {&pocket.GetTransform(), &outside.GetTransform(), nullptr};
    // The two components point at each other, so neither copy's reference can be filled in until
    // both copies exist.
    kit.anything = &inner;
    inner.anything = &kit;

    // Twice: the second clone goes through the plan the first one made.
    for (int round = 0; round < 2; ++round) {
        SceneObject& clone = engine::Instantiate(pack);
        SceneObject& clonePocket = clone.Child(0);
        const Kit& copy = *clone.GetComponent<Kit>();
        EXPECT_TRUE(copy.ready);
        EXPECT_EQ(copy.level, -7);
        EXPECT_EQ(copy.weight, 2.5f);
        EXPECT_EQ(copy.scratch, 0);
        EXPECT_EQ(copy.mode, Mode::Auto);
        EXPECT_EQ(copy.offset, glm::vec3(1, 2, 3));
        // Exact equality is right here, since the rotation is copied and not computed again.
        EXPECT_EQ(copy.turn, kit.turn);
        EXPECT_EQ(copy.title, kit.title);
        EXPECT_EQ(copy.main.count, 3);
        EXPECT_EQ(copy.main.label, "main");
        EXPECT_EQ(copy.main.holder.Get(), &clonePocket);
        ASSERT_EQ(copy.spares.size(), 3u);
        EXPECT_EQ(copy.spares[0].holder.Get(), &clone);
        EXPECT_EQ(copy.spares[1].label, "outside");
        EXPECT_EQ(copy.spares[1].holder.Get(), &outside);
        EXPECT_TRUE(copy.spares[2].holder.IsEmpty());
        const std::vector<engine::Handle<engine::Transform>> marks{&clonePocket.GetTransform(),
                                                                   &outside.GetTransform(), nullptr};
        EXPECT_EQ(copy.marks, marks);
        // The field is a handle to the base Object type, so the redirection must find the right
        // counterpart whatever the declared type of the handle is.
        EXPECT_EQ(copy.anything.Get(), clonePocket.GetComponent<Kit>());
        EXPECT_EQ(clonePocket.GetComponent<Kit>()->anything.Get(), &copy);
    }
}

// A clone copies the template as it is at the time of the call: the tree, its components and where its
// references point, after any change since the last clone.
TEST_F(InstantiateTest, ClonesFollowEveryChangeOfTheirTemplate) {
    SceneObject& original = runtime.CreateObject("Guard");
    Probe& probe = original.AddComponent<Probe>();
    SceneObject& eye = runtime.CreateObject("Eye", &original.GetTransform());
    probe.target = &eye;
    // The name is compared because the clone is not kept in a variable; the later steps compare
    // addresses, which also tell the copy from the original.
    EXPECT_EQ(engine::Instantiate(original).GetComponent<Probe>()->target.Get()->GetName(), "Eye");

    probe.target = &original; // pointed elsewhere inside the tree
    SceneObject& second = engine::Instantiate(original);
    EXPECT_EQ(second.GetComponent<Probe>()->target.Get(), &second);

    // The tree now grows by a component and a grandchild, and the references are moved onto both.
    // A plan kept from the earlier clones would know neither of them.
    Probe& eyeProbe = eye.AddComponent<Probe>();
    eyeProbe.hp = 4;
    SceneObject& lid = runtime.CreateObject("Lid", &eye.GetTransform());
    probe.buddy = &eyeProbe;
    probe.target = &lid;
    SceneObject& third = engine::Instantiate(original);
    ASSERT_EQ(third.Child(0).ChildCount(), 1u);
    const Probe* thirdEye = third.Child(0).GetComponent<Probe>();
    // Must hold before the pointer is used for hp below.
    ASSERT_NE(thirdEye, nullptr);
    EXPECT_EQ(thirdEye->hp, 4);
    EXPECT_EQ(third.GetComponent<Probe>()->buddy.Get(), thirdEye);
    EXPECT_EQ(third.GetComponent<Probe>()->target.Get(), &third.Child(0).Child(0));

    // Taken out of the tree, the lid is no longer cloned, and the reference to it now points outside.
    lid.GetTransform().SetParent(nullptr);
    // The frame step after this lets the destruction finish before the next clone is made.
    runtime.Destroy(eyeProbe);
    runtime.StepFrame();
    SceneObject& fourth = engine::Instantiate(original);
    EXPECT_EQ(fourth.Child(0).ChildCount(), 0u);
    EXPECT_EQ(fourth.Child(0).GetComponent<Probe>(), nullptr);
    EXPECT_EQ(fourth.GetComponent<Probe>()->target.Get(), &lid);
    // The template's buddy still refers to the destroyed component; the clone gets an empty
    // handle, not a dead one.
    EXPECT_TRUE(fourth.GetComponent<Probe>()->buddy.IsEmpty());

    // A new component in the place of one destroyed: cloned as the new one is.
    Probe& replacement = eye.AddComponent<Probe>();
    replacement.hp = 8;
    EXPECT_EQ(engine::Instantiate(original).Child(0).GetComponent<Probe>()->hp, 8);
}

// The tree unchanged, clones go by the plan of the first; they still copy where the references point now.
TEST_F(InstantiateTest, ClonesByAKeptPlanCopyTheReferencesAsTheyAreNow) {
    SceneObject& shelf = runtime.CreateObject("Shelf");
    SceneObject& original = runtime.CreateObject("Guard");
    Probe& probe = original.AddComponent<Probe>();
    SceneObject& eye = runtime.CreateObject("Eye", &original.GetTransform());
    Probe& eyeProbe = eye.AddComponent<Probe>();
    probe.target = &shelf;
    probe.point = &eye.GetTransform();
    eyeProbe.buddy = &probe;
    // Called only so that a plan exists before the references change; the clone itself is not
    // needed.
    engine::Instantiate(original);

    runtime.Destroy(shelf);
    runtime.StepFrame();
    SceneObject& second = engine::Instantiate(original);
    EXPECT_TRUE(second.GetComponent<Probe>()->target.IsEmpty()); // gone since: as if never set
    EXPECT_EQ(second.GetComponent<Probe>()->point.Get(), &second.Child(0).GetTransform());

    SceneObject& holder = runtime.CreateObject("Holder");
    // Only references change from here on, not objects or components, so the plan remains valid
    // while the treatment of each reference flips: target goes from outside to inside, point from
    // inside to outside, and buddy from set to empty.
    probe.target = &eye;                  // from outside the tree into it
    probe.point = &holder.GetTransform(); // from inside out of it
    eyeProbe.buddy = nullptr;
    probe.asset = fire;
    SceneObject& third = engine::Instantiate(original);
    const Probe& copy = *third.GetComponent<Probe>();
    EXPECT_EQ(copy.target.Get(), &third.Child(0));
    EXPECT_EQ(copy.point.Get(), &holder.GetTransform());
    EXPECT_EQ(copy.asset.Get(), fire);
    EXPECT_TRUE(third.Child(0).GetComponent<Probe>()->buddy.IsEmpty());
}

// A prefab made of instances of another, with an override, cloned twice (the second time by its plan).
TEST_F(InstantiateTest, APrefabBuiltFromInstancesClonesWithItsOverridesAndInnerLinks) {
    engine::ProjectSources sources;
    // The prefabs refer to objects by path from their own root. Lamp links its probe to its own
    // Bulb, and Post reaches through the instance name into Left's Bulb. The override sets hp to
    // 20 for Left only, so Right must keep Lamp's value of 2.
    sources.prefabs.push_back({"Lamp.prefab.json", R"({
        "components": [{"type": "Probe", "fields": {"hp": 1, "buddy": {"object": "Lamp/Bulb"}}}],
        "children": [{"name": "Bulb", "components": [{"type": "Probe", "fields": {"hp": 2}}]}]})"});
    sources.prefabs.push_back({"Post.prefab.json", R"({
        "components": [{"type": "Probe", "fields": {"target": {"object": "Post/Left/Bulb"}}}],
        "children": [
            {"prefab": "Lamp", "name": "Left", "overrides": [{"object": "Bulb", "component": "Probe", "fields": {"hp": 20}}]},
            {"prefab": "Lamp", "name": "Right"}]})"});
    sources.scenes.push_back({"Empty.scene.json", R"({"objects": []})"});
    sources.buildList = engine::ProjectFile{"build.json", R"({"scenes": ["Empty"]})"};
    // A separate runtime, so that these sources do not mix with the project the fixture has
    // loaded.
    engine::Runtime street;
    engine::ProjectLoader::Load(street, sources);
    street.LoadSceneNow(0);
    const SceneObject& post = *street.GetSystem<engine::AssetDatabase>().FindPrefab("Post");

    for (int round = 0; round < 2; ++round) {
        SceneObject& clone = engine::Instantiate(post, nullptr);
        ASSERT_EQ(clone.ChildCount(), 2u);
        SceneObject& left = clone.Child(0);
        SceneObject& right = clone.Child(1);
        EXPECT_EQ(left.GetName(), "Left");
        EXPECT_EQ(left.Child(0).GetComponent<Probe>()->hp, 20);
        EXPECT_EQ(right.Child(0).GetComponent<Probe>()->hp, 2);
        EXPECT_EQ(clone.GetComponent<Probe>()->target.Get(), &left.Child(0));
        // Each lamp must be linked to its own bulb. Both instances come from the same prefab, so a
        // mix-up between them would show in this line or the next.
        EXPECT_EQ(left.GetComponent<Probe>()->buddy.Get(), left.Child(0).GetComponent<Probe>());
        EXPECT_EQ(right.GetComponent<Probe>()->buddy.Get(), right.Child(0).GetComponent<Probe>());
    }
}

// Deliberately never given to the type registry, so cloning has no description of its fields.
class Unregistered : public engine::Component {};

TEST_F(InstantiateTest, AnUnregisteredComponentRefusesTheCloneAndMakesNothing) {
    SceneObject& original = runtime.CreateObject("Odd");
    original.AddComponent<Probe>();
    // The unknown component sits on the child while the root is clonable, so a clone made object
    // by object could fail halfway. The object count below shows that nothing is left behind.
    runtime.CreateObject("Child", &original.GetTransform()).AddComponent<Unregistered>();
    const size_t before = runtime.ObjectCount();
    EXPECT_THROW(engine::Instantiate(original), engine::InvalidOperationError);
    EXPECT_EQ(runtime.ObjectCount(), before);
}

} // namespace
} // namespace datatest
