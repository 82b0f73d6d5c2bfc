// Prefab instances in scene and prefab files: a scene places a prefab that holds instances of another, with
// every kind of override; the check names each override that misses; authoring calls keep prefab names.
#include "engine/data/project/PrefabInstance.h"

#include "DataTestTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/data/json/DataError.h"
#include "engine/data/json/TextFile.h"
#include "engine/data/project/AssetAuthoring.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/physics/CapsuleCollider.h"

#include <fstream>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace datatest {
namespace {

using engine::ProjectLoader;
using engine::ProjectSources;
using engine::SceneObject;

// A lamp: its bulb and the root point at each other, the bulb calls the root back, the shade is off.
const char* const kLamp = R"({
    "tag": "Light", "layer": 2,
    "components": [{"type": "Probe", "fields": {
        "hp": 1, "buddy": {"object": "Lamp/Bulb"}, "target": {"object": "Lamp/Bulb"}, "point": {"object": "Lamp/Bulb"}}}],
    "children": [
        {"name": "Bulb", "components": [{"type": "Probe", "fields": {
            "hp": 2, "buddy": {"object": "Lamp"},
            "onHit": [{"target": {"object": "Lamp", "component": "Probe"}, "operation": "Hit", "argument": "dynamic"}]}}]},
        {"name": "Shade", "active": false}
    ]
})";

// A post, stored inactive, holding two lamps: the left one's bulb stronger, the right one's shade on; its
// own probe points into the left lamp.
const char* const kPost = R"({
    "active": false,
    "components": [{"type": "Probe", "fields": {"hp": 10, "target": {"object": "Post/Left/Bulb"}}}],
    "children": [
        {"prefab": "Lamp", "name": "Left", "transform": {"position": {"x": -1, "y": 0, "z": 0}},
         "overrides": [{"object": "Bulb", "component": "Probe", "fields": {"hp": 20}}]},
        {"prefab": "Lamp", "name": "Right", "transform": {"position": {"x": 1, "y": 0, "z": 0}},
         "overrides": [{"object": "Shade", "active": true}]}
    ]
})";

// The post placed with each kind of override, and objects on either side of it referring across.
const char* const kStreet = R"({"objects": [
    {"name": "Sun", "components": [{"type": "Probe", "fields": {"hp": 99}}]},
    {"prefab": "Post", "name": "Corner Post", "active": true,
     "transform": {"position": {"x": 1, "y": 2, "z": 3}, "euler": {"x": 0, "y": 90, "z": 0}, "scale": {"x": 2, "y": 2, "z": 2}},
     "overrides": [
        {"object": "Left/Bulb", "component": "Probe", "fields": {"hp": 30, "target": {"object": "Sun"}}},
        {"object": "Right", "active": false, "tag": "Spare", "transform": {"position": {"x": 5, "y": 0, "z": 0}}},
        {"object": "Right/Bulb", "component": "Probe", "enabled": false},
        {"component": "Probe", "fields": {"onHit": [{"target": {"object": "Sun", "component": "Probe"}, "operation": "Hit", "argument": "dynamic"}]}}
     ],
     "components": [{"type": "Probe", "fields": {"hp": 7, "buddy": {"object": "Corner Post/Left/Bulb"}}}],
     "children": [
        {"name": "Sign", "components": [{"type": "Probe", "fields": {"hp": 3, "target": {"object": "Corner Post/Right"}}}]},
        {"prefab": "Lamp", "name": "Extra"}
     ]},
    {"name": "Watcher", "components": [{"type": "Probe", "fields": {
        "buddy": {"object": "Corner Post/Right/Bulb"}, "target": {"object": "Corner Post/Left"}}}]}
]})";

// Builds the project in memory, so the tests that use it read no files. The asset has no fields,
// and Street is the sole scene of the build list, which is why LoadSceneNow(0) opens it.
ProjectSources Street() {
    ProjectSources sources;
    sources.assets.push_back({"Fire.asset.json", R"({"type": "TestAsset"})"});
    sources.prefabs.push_back({"Lamp.prefab.json", kLamp});
    sources.prefabs.push_back({"Post.prefab.json", kPost});
    sources.scenes.push_back({"Street.scene.json", kStreet});
    sources.buildList = engine::ProjectFile{"build.json", R"({"scenes": ["Street"]})"};
    return sources;
}

// The street project with one file's text replaced, or added.
ProjectSources StreetWith(const std::string& path, const std::string& text) {
    // Paths are compared whole, so a caller gives the name just as Street() does,
    // "Lamp.prefab.json" and not a part of it. A path with no match becomes a further file of the
    // project.
    ProjectSources sources = Street();
    // The ending picks the list: a .prefab.json path goes to the prefabs and anything else to the
    // scenes, so an asset or build-list path given here would end up among the scenes. It must be
    // a reference, since the edit has to reach the list inside `sources`.
    auto& files = path.ends_with(".prefab.json") ? sources.prefabs : sources.scenes;
    for (engine::ProjectFile& file : files) {
        if (file.path == path) {
            file.text = text;
            return sources;
        }
    }
    files.push_back({path, text});
    return sources;
}

// The object's `index`-th probe.
Probe& ProbeOf(const SceneObject& object, size_t index = 0) {
    // Probes are counted in component order. On the placed post, index 0 is the prefab's own probe
    // and index 1 the one the scene adds under "components".
    std::vector<Probe*> probes;
    for (const auto& component : object.Components()) {
        if (auto* probe = dynamic_cast<Probe*>(component.get())) {
            probes.push_back(probe);
        }
    }
    // at() throws std::out_of_range when the object has too few probes, so the test fails there
    // instead of reading past the end of the vector.
    return *probes.at(index);
}

// For positions that come out of a transform computation, where exact equality could fail on
// rounding. The points must lie less than 0.00001 apart; a failure prints the first point.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_LT(glm::distance(a, b), 1e-5f) << a.x << " " << a.y << " " << a.z;
}

// Each test starts with the test types registered and an empty step log. Steps() is shared by the
// whole test program, so without the clear the awake order compared below would also hold the
// steps of earlier tests.
class PrefabInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        Steps().clear();
    }
};

// What every placing of the post gives, on the scene's copy and on a clone of it alike: the tree in the
// prefab's order with the added parts after, each override applied, the prefab's inner links kept inside the
// copy, and the placing file's links pointing where it names.
void ExpectPlacedPost(const SceneObject& post, const SceneObject& sun) {
    // Takes the sun as an argument because it lies outside the post: the scene's copy and a clone
    // must both point to that same object, while every other link is compared with the addresses
    // of the copy passed in.
    EXPECT_EQ(post.GetName(), "Corner Post");
    // The post's file says inactive and the scene's placement says active; the placement wins.
    EXPECT_TRUE(post.ActiveSelf());
    // Two lamps from the prefab and two children from the scene. A failed ASSERT leaves this
    // helper at once, so the child accesses below can't go out of range; the calling test still
    // runs on.
    ASSERT_EQ(post.ChildCount(), 4u);
    const SceneObject& left = post.Child(0);
    const SceneObject& right = post.Child(1);
    EXPECT_EQ(left.GetName(), "Left");
    EXPECT_EQ(right.GetName(), "Right");
    EXPECT_EQ(post.Child(2).GetName(), "Sign");
    EXPECT_EQ(post.Child(3).GetName(), "Extra");
    // The scene gives Extra nothing but a name, so its tag shows that a prefab placed among the
    // added children is expanded too.
    EXPECT_EQ(post.Child(3).Tag(), "Light");
    EXPECT_EQ(left.Layer(), 2);

    const SceneObject& leftBulb = left.Child(0);
    // The scene has no override for the left lamp's transform, so the position written in the
    // post's file must survive the second level of nesting.
    EXPECT_EQ(left.GetTransform().GetLocalPosition(), glm::vec3(-1, 0, 0));
    // The lamp's file writes this link as "Lamp/Bulb", though the root is called Left here. A path
    // in a prefab is therefore resolved within that prefab's own tree and isn't broken by the name
    // an instance gets.
    EXPECT_EQ(ProbeOf(left).buddy.Get(), &ProbeOf(leftBulb));
    EXPECT_EQ(ProbeOf(left).point.Get(), &leftBulb.GetTransform());
    // The value passes three files: 2 in the lamp, 20 in the post's override, 30 in the scene's.
    // The outermost file has the last word.
    EXPECT_EQ(ProbeOf(leftBulb).hp, 30); // the scene's override over the post's
    // This link was set by an override in the scene, so its path "Sun" is looked up in the scene
    // file, not in the prefab that holds the bulb.
    EXPECT_EQ(ProbeOf(leftBulb).target.Get(), &sun);
    // Two overrides set fields of this probe and neither names buddy, so it keeps the lamp's link:
    // an override replaces single fields, not the whole component.
    EXPECT_EQ(ProbeOf(leftBulb).buddy.Get(), &ProbeOf(left));
    EXPECT_FALSE(left.Child(1).ActiveSelf()); // the left shade keeps the lamp's setting

    EXPECT_FALSE(right.ActiveSelf());
    EXPECT_EQ(right.Tag(), "Spare");
    // The scene's 5 replaces the 1 from the post's file; the two positions are not added.
    EXPECT_EQ(right.GetTransform().GetLocalPosition(), glm::vec3(5, 0, 0));
    // The scene overrides the right lamp itself and its bulb. Neither may undo what the post had
    // set on the shade beside them.
    EXPECT_TRUE(right.Child(1).ActiveSelf()); // the post's override
    EXPECT_FALSE(ProbeOf(right.Child(0)).IsEnabled());
    // The override gave only "enabled", so hp must still be the lamp's own 2.
    EXPECT_EQ(ProbeOf(right.Child(0)).hp, 2);

    const Probe& own = ProbeOf(post);
    // The scene overrides this probe's onHit list alone, so hp stays at the post's 10. The scene's
    // added probe with hp 7 must come after it as a second component, not be merged into it.
    EXPECT_EQ(own.hp, 10);
    EXPECT_EQ(own.target.Get(), &leftBulb); // the post's link into its own lamp
    const Probe& added = ProbeOf(post, 1);
    EXPECT_EQ(added.hp, 7);
    EXPECT_EQ(added.buddy.Get(), &ProbeOf(leftBulb));
    // The right lamp is inactive, and a link to it from an added child resolves all the same.
    EXPECT_EQ(ProbeOf(post.Child(2)).target.Get(), &right);
}

// Follows one project through the check, the load and the opening of the scene, then compares the
// scene's copy, the stored prefab and a clone. The order matters: the prefab is looked at after
// the scene was built from it, so an override leaking back into the template would show.
TEST_F(PrefabInstanceTest, ASceneBuildsANestedInstanceWithEveryOverrideAndClonesItAtRunTime) {
    // Compared with an empty list rather than tested for emptiness, so a failure prints the
    // problems found.
    ASSERT_EQ(ProjectLoader::Check(Street()), std::vector<std::string>{});
    engine::Runtime runtime;
    ProjectLoader::Load(runtime, Street());
    runtime.LoadSceneNow(0);

    // Created in the order of the file with the instances written out in place; the right lamp is off.
    const std::vector<std::string> awake{
        "Awake Sun hp=99",  "Awake Corner Post hp=10", "Awake Corner Post hp=7",
        "Awake Left hp=1",  "Awake Bulb hp=30",        "Awake Sign hp=3",
        "Awake Extra hp=1", "Awake Bulb hp=2",         "Awake Watcher hp=0"};
    // The log holds other kinds of step besides Awake, so it is filtered first. In the expected
    // list Corner Post stands twice for its two probes, the shades are absent for want of a probe,
    // and the bulb's hp=30 shows that overrides are in place before Awake runs.
    std::vector<std::string> steps;
    for (const std::string& step : Steps()) {
        if (step.starts_with("Awake")) {
            steps.push_back(step);
        }
    }
    EXPECT_EQ(steps, awake);

    const SceneObject& sun = *runtime.FindObjectByName("Sun");
    const SceneObject& post = *runtime.FindObjectByName("Corner Post");
    ExpectPlacedPost(post, sun);
    // The post is a root of the scene, so its world position is the one written in its placement.
    ExpectNear(post.GetTransform().GetPosition(), {1, 2, 3});
    EXPECT_NEAR(post.GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(post.GetTransform().GetLocalScale(), glm::vec3(2.0f));
    const SceneObject& watcher = *runtime.FindObjectByName("Watcher");
    // Watcher stands after the post in the file and names objects by the path they have once the
    // instance is expanded. The bulb it names is disabled and lies under an inactive lamp, which
    // doesn't hinder the link.
    EXPECT_EQ(ProbeOf(watcher).buddy.Get(), &ProbeOf(post.Child(1).Child(0)));
    EXPECT_EQ(ProbeOf(watcher).target.Get(), &post.Child(0));

    // The overridden callback list calls out of the instance; the lamp's own list stays inside.
    ProbeOf(post).onHit.Invoke(4);
    // The override's "dynamic" argument hands on the 4 given to Invoke. Comparing the whole list
    // also proves that the sun was hit just once.
    EXPECT_EQ(ProbeOf(sun).hits, std::vector<int32_t>{4});
    ProbeOf(post.Child(0).Child(0)).onHit.Invoke(5);
    // The lamp's file names the target "Lamp", which in this copy is Left. The list holds 5 alone,
    // so the call on the post before it did not reach this lamp.
    EXPECT_EQ(ProbeOf(post.Child(0)).hits, std::vector<int32_t>{5});

    // The prefab itself holds its own overrides of the lamps, and none of the scene's.
    const SceneObject& prefab = *runtime.GetSystem<engine::AssetDatabase>().FindPrefab("Post");
    // 20 is the post's own override. A 30 here would mean that building the scene had written into
    // the template, and every later instance would inherit it.
    EXPECT_EQ(ProbeOf(prefab.Child(0).Child(0)).hp, 20);
    EXPECT_TRUE(prefab.Child(1).Child(1).ActiveSelf());
    // Sign and Extra belong to the scene's placement, so the stored prefab still has just its two
    // lamps.
    EXPECT_EQ(prefab.ChildCount(), 2u);

    // A clone of the placed post is the same tree, its inner links on the clone, its outer ones kept.
    const SceneObject& clone = engine::Instantiate(post);
    // Comparing addresses inside the clone is what proves the inner links were remapped: a link
    // still aimed at the original post would fail. The name is checked as well, so a clone keeps
    // "Corner Post" unchanged.
    ExpectPlacedPost(clone, sun);
    EXPECT_NE(&clone.Child(0), &post.Child(0));
    // Cloning must not redirect links that other objects hold to the original.
    EXPECT_EQ(ProbeOf(watcher).target.Get(), &post.Child(0));
}

// Loads the same lamp twice, once spelled out and once placed as a prefab with one override, and
// compares a text summary of both trees. A change in how instances are expanded that makes them
// differ from plain objects in any summarised value shows up here.
TEST_F(PrefabInstanceTest, AnInstanceIsReadAsTheSameTreeWrittenOutByHand) {
    const char* const byHand = R"({"objects": [{"name": "Lamp", "tag": "Light", "layer": 2,
        "transform": {"position": {"x": 0, "y": 4, "z": 0}},
        "components": [{"type": "Probe", "fields": {
            "hp": 1, "buddy": {"object": "Lamp/Bulb"}, "target": {"object": "Lamp/Bulb"}, "point": {"object": "Lamp/Bulb"}}}],
        "children": [
            {"name": "Bulb", "components": [{"type": "Probe", "fields": {"hp": 9, "buddy": {"object": "Lamp"},
                "onHit": [{"target": {"object": "Lamp", "component": "Probe"}, "operation": "Hit", "argument": "dynamic"}]}}]},
            {"name": "Shade", "active": false}]}]})";
    // The placement gives no name, so the root takes the prefab's name, Lamp. The lookup below and
    // the comparison with the hand-written root both rest on that.
    const char* const placed =
        R"({"objects": [{"prefab": "Lamp", "transform": {"position": {"x": 0, "y": 4, "z": 0}},
        "overrides": [{"object": "Bulb", "component": "Probe", "fields": {"hp": 9}}]}]})";
    // Each tree lives in a runtime of its own that is gone by the time of the comparison, so
    // values are kept as text instead of pointers.
    std::vector<std::string> trees;
    for (const char* scene : {byHand, placed}) {
        engine::Runtime runtime;
        ProjectLoader::Load(runtime, StreetWith("Street.scene.json", scene));
        runtime.LoadSceneNow(0);
        const SceneObject& lamp = *runtime.FindObjectByName("Lamp");
        std::string tree;
        for (const SceneObject* object :
             std::vector<const SceneObject*>{&lamp, &lamp.Child(0), &lamp.Child(1)}) {
            // The shade has no probe, so this may be null; its entry then ends in "-". For links
            // only "set or not" is recorded, since addresses differ between the two runtimes. The
            // root's entry begins "Lamp Light 2 1 4.000000 1": name, tag, layer, active, height,
            // hp.
            const Probe* probe = object->GetComponent<Probe>();
            tree += object->GetName() + " " + object->Tag() + " " + std::to_string(object->Layer()) + " " +
                    std::to_string(object->ActiveSelf()) + " " +
                    std::to_string(object->GetTransform().GetPosition().y) + " " +
                    (probe != nullptr
                         ? std::to_string(probe->hp) + " " + std::to_string(probe->buddy.Get() != nullptr) +
                               " " + std::to_string(probe->onHit.Entries().size())
                         : "-") +
                    ";";
        }
        trees.push_back(tree);
    }
    EXPECT_EQ(trees[0], trees[1]);
}

// Each case breaks one file and expects the check's first line word for word, then expects the
// load to refuse the same sources and leave nothing behind.
TEST_F(PrefabInstanceTest, TheCheckNamesTheFileAndPathOfEveryOverrideThatMisses) {
    // The sun comes first so that overrides have an outside object to name. It also makes the
    // instance the second entry, which is why the messages say objects[1].
    const auto scene = [](const std::string& instance) {
        return R"({"objects": [{"name": "Sun"}, )" + instance + "]}";
    };
    // Opens the instance and its override list; each case using it adds one override and closes
    // both with "]}".
    const std::string post = R"({"prefab": "Post", "name": "Corner Post", "overrides": [)";
    // Each row is the file replaced, its new text and the full first problem. An override that
    // can't be matched or is malformed is reported on the instance, as 'Corner Post' with
    // overrides[0]; a wrong field inside a matched override is reported on the expanded object, as
    // 'Corner Post/Left/Bulb'. The file named is the one holding the mistake's reference: giving
    // the lamp two children called Bulb is reported in Post.prefab.json, whose override can no
    // longer tell them apart.
    const std::string cases[][3] = {
        {"Street.scene.json", scene(R"({"prefab": "Pole"})"),
         "Street.scene.json: objects[1]: no prefab named 'Pole'"},
        {"Street.scene.json", scene(R"({"prefab": 3})"),
         "Street.scene.json: objects[1]: \"prefab\" names the prefab placed, as text, not a number"},
        {"Street.scene.json", scene(R"({"prefab": "Post", "colour": 1})"),
         "Street.scene.json: object 'Post', field 'colour': unknown key (expected prefab, name, tag, layer, "
         "active, "
         "transform, overrides, components, children)"},
        {"Street.scene.json",
         scene(post + R"({"object": "Lefty/Bulb", "component": "Probe", "fields": {}}]})"),
         "Street.scene.json: object 'Corner Post', field 'overrides[0].object': the prefab 'Post' has no "
         "object "
         "'Lefty/Bulb'"},
        {"Street.scene.json",
         scene(post + R"({"object": "Right/Shade", "component": "Probe", "fields": {}}]})"),
         "Street.scene.json: object 'Corner Post', field 'overrides[0].component': object 'Right/Shade' of "
         "the "
         "prefab 'Post' has no Probe component"},
        {"Street.scene.json", scene(post + R"({"component": "Ghost", "enabled": false}]})"),
         "Street.scene.json: object 'Corner Post', field 'overrides[0].component': no component type named "
         "'Ghost'"},
        {"Street.scene.json",
         scene(post + R"({"object": "Left/Bulb", "component": "Probe", "fields": {"hpp": 1}}]})"),
         "Street.scene.json: object 'Corner Post/Left/Bulb', component Probe, field 'hpp': Probe has no such "
         "field"},
        {"Street.scene.json",
         scene(post + R"({"object": "Left/Bulb", "component": "Probe", "fields": {"hp": "high"}}]})"),
         "Street.scene.json: object 'Corner Post/Left/Bulb', component Probe, field 'hp': expected a 32-bit "
         "integer, got text"},
        {"Street.scene.json",
         scene(post +
               R"({"object": "Left", "component": "Probe", "fields": {"target": {"object": "Moon"}}}]})"),
         "Street.scene.json: object 'Corner Post/Left', component Probe, field 'target': no object at path "
         "'Moon' "
         "in this file"},
        {"Street.scene.json", scene(post + R"({"object": "Left", "name": "Port"}]})"),
         "Street.scene.json: object 'Corner Post', field 'overrides[0]': unknown key 'name' in an override"},
        {"Street.scene.json", scene(post + R"({"object": "Left", "fields": {"hp": 1}}]})"),
         "Street.scene.json: object 'Corner Post', field 'overrides[0]': name the \"component\" whose fields "
         "or "
         "enabled flag the override sets"},
        {"Street.scene.json", scene(post + R"({"object": "Left", "component": "Probe"}]})"),
         "Street.scene.json: object 'Corner Post', field 'overrides[0]': an override of a component gives "
         "its "
         "\"fields\" or its \"enabled\" flag"},
        {"Street.scene.json", scene(post + R"({"object": "Left", "layer": 40}]})"),
         "Street.scene.json: object 'Corner Post', field 'overrides[0].layer': layer 40 is outside 0..31"},
        {"Street.scene.json",
         scene(post + R"({"object": "Left", "component": "Transform", "enabled": true}]})"),
         "Street.scene.json: object 'Corner Post', field 'overrides[0].component': an object's transform is "
         "overridden under the override's \"transform\" key"},
        {"Street.scene.json",
         scene(
             R"({"prefab": "Lamp", "components": [{"type": "CapsuleCollider", "fields": {"radius": -1}}]})"),
         "Street.scene.json: object 'Lamp', component CapsuleCollider, field 'radius': must be a finite size "
         "not "
         "below 0 (is -1.000000)"},
        {"Lamp.prefab.json", R"({"children": [{"name": "Bulb"}, {"name": "Bulb"}]})",
         "Post.prefab.json: object 'Post/Left', field 'overrides[0].object': the path 'Bulb' is ambiguous in "
         "the "
         "prefab 'Lamp': siblings on it share a name"},
        {"Lamp.prefab.json", R"({"children": [{"prefab": "Lamp"}]})",
         "Lamp.prefab.json: child 0 of 'Lamp': the prefab 'Lamp' would hold an instance of itself (Lamp "
         "holds "
         "Lamp)"},
        {"Lamp.prefab.json", R"({"children": [{"prefab": "Post"}]})",
         "Post.prefab.json: child 0 of 'Post': the prefab 'Lamp' would hold an instance of itself (Lamp "
         "holds "
         "Post holds Lamp)"},
    };
    for (const auto& [file, text, problem] : cases) {
        SCOPED_TRACE(text);
        const ProjectSources sources = StreetWith(file, text);
        const std::vector<std::string> problems = ProjectLoader::Check(sources);
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front(), problem);

        engine::Runtime runtime;
        // The count is taken before the load, so the test doesn't depend on how many objects a
        // fresh runtime starts with. An equal count afterwards shows that a refused load creates
        // no objects that stay.
        const size_t objects = runtime.ObjectCount();
        EXPECT_THROW(ProjectLoader::Load(runtime, sources), engine::DataError);
        EXPECT_EQ(runtime.ObjectCount(), objects);
    }
}

// A prefab's own problem is its file's, reported once, however often the prefab is placed.
TEST_F(PrefabInstanceTest, APrefabsOwnProblemIsReportedOnceForAllItsInstances) {
    std::string lamp = kLamp;
    // 8 is the length of the text searched for, comma included. Should kLamp be reworded so that
    // it isn't found, replace() throws instead of leaving the lamp intact.
    lamp.replace(lamp.find(R"("hp": 1,)"), 8, R"("hpp": 1,)");
    const std::string shade = R"({"name": "Shade", "active": false})";
    // The second mistake is of another kind: the field exists but its value is refused. It sits on
    // a child, so the path 'Lamp/Shade' in the message is checked too.
    lamp.replace(
        lamp.find(shade), shade.size(),
        R"({"name": "Shade", "active": false, "components": [{"type": "CapsuleCollider", "fields": {"radius": -1}}]})");
    // The street holds this lamp three times: Left and Right in the post, and Extra. The whole
    // list is compared, so a line repeated per instance, or one naming a path such as 'Corner
    // Post/Left', would fail.
    const std::vector<std::string> problems = ProjectLoader::Check(StreetWith("Lamp.prefab.json", lamp));
    const std::vector<std::string> expected{
        "Lamp.prefab.json: object 'Lamp', component Probe, field 'hpp': Probe has no such field",
        "Lamp.prefab.json: object 'Lamp/Shade', component CapsuleCollider, field 'radius': must be a finite "
        "size not "
        "below 0 (is -1.000000)"};
    EXPECT_EQ(problems, expected);
}

// Nested instances multiply: ten of ten of ten... would make millions of objects from a few lines.
TEST_F(PrefabInstanceTest, InstancesThatWouldMakeTooManyObjectsAreRefused) {
    // Each tier is one root with ten instances of the tier below, which gives 1, 11, 111, 1111 and
    // 11111 objects for Tier0 to Tier4. In Tier5 the root and nine children come to 1 + 9 * 11111
    // = 100000, just at the limit, so the tenth, child 9, is the one refused.
    ProjectSources sources = Street();
    for (int level = 1; level <= 5; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i) {
            children +=
                std::string(i > 0 ? ", " : "") + R"({"prefab": "Tier)" + std::to_string(level - 1) + R"("})";
        }
        sources.prefabs.push_back(
            {"Tier" + std::to_string(level) + ".prefab.json", R"({"children": [)" + children + "]}"});
    }
    // Added after the tiers that build on it, so the result can't depend on a prefab standing in
    // the list before its users.
    sources.prefabs.push_back({"Tier0.prefab.json", "{}"});
    const std::vector<std::string> problems = ProjectLoader::Check(sources);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(),
              "Tier5.prefab.json: child 9 of 'Tier5': placing the prefab 'Tier4' would make the "
              "file hold more than 100000 objects");
}

// A prefab whose root is an instance (a variant) is named by its file, and authoring calls write references
// to it by that name, whatever its root is called.
TEST_F(PrefabInstanceTest, AReferenceToAVariantIsWrittenByThePrefabsName) {
    // Works on a copy on disk, because this test edits project files and the authoring call writes
    // to them; the shared fixture must stay as it is.
    const std::filesystem::path project = ScratchFolder();
    std::filesystem::copy(FixtureProject(), project, std::filesystem::copy_options::recursive);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything reads it.
    std::ofstream(project / "prefabs" / "Lamp.prefab.json") << kLamp;
    // The root's name differs from the file's on purpose: with equal names, a reference written by
    // the root's name would look right as well.
    std::ofstream(project / "prefabs" / "Lantern.prefab.json") << R"({"prefab": "Lamp", "name": "Old Lamp"})";
    std::ofstream(project / "prefabs" / "Torch.prefab.json") << R"({"prefab": "Lamp"})";
    const std::filesystem::path fire = project / "data" / "Fire.asset.json";
    std::string text = engine::ReadTextFile(fire);
    // 18 is the length of the replaced reference, braces included. If the fixture's asset no
    // longer holds it in this form, replace() throws and the test fails here.
    text.replace(text.find(R"({"prefab": "Bolt"})"), 18, R"({"prefab": "Lantern"})");
    std::ofstream(fire) << text;

    {
        // The inner scope ends this runtime before the authoring call opens the project by its
        // path.
        engine::Runtime runtime;
        engine::LoadProject(runtime, project);
        const auto& database = runtime.GetSystem<engine::AssetDatabase>();
        // Torch gives its root no name, and the root is then named after its own file and not
        // after the lamp it places.
        EXPECT_EQ(database.FindPrefab("Torch")->GetName(), "Torch");
        EXPECT_EQ(database.FindPrefab("Lantern")->GetName(), "Old Lamp");
        EXPECT_EQ(database.Find<TestAsset>("Fire")->prefab.Get(), database.FindPrefab("Lantern"));
    }
    // The operation is called on the asset, and the one path returned is the asset's file: the
    // prefabs must not be listed with it.
    EXPECT_EQ(engine::AssetAuthoring::CallOperation(project, "Fire", "Bump"),
              std::vector<std::filesystem::path>{fire});
    // Read again from disk, since the point is what was written: "Lantern", the prefab's name,
    // where the root's name would have given "Old Lamp".
    EXPECT_NE(engine::ReadTextFile(fire).find(R"("prefab": "Lantern")"), std::string::npos);
}

} // namespace
} // namespace datatest
