/*
 * Loads a small fixture project from disk and compares the assets, prefabs and scenes that come
 * out of it with known values, then feeds the loader damaged projects and compares the problems it
 * reports. Most damaged projects are made in memory: the fixture's sources are read, one text is
 * swapped, and the result goes to Check and often to Load as well. Where folders, links or stray
 * files matter, the fixture is copied to a scratch folder and changed there. Two rules run through
 * the tests: Load refuses what Check reports, and a refused load leaves the runtime as it was.
 */
#include "engine/data/project/ProjectLoader.h"

#include "DataTestTypes.h"
#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/json/DataError.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace datatest {
namespace {

using engine::AssetDatabase;
using engine::ProjectLoader;
using engine::ProjectSources;
using namespace std::string_view_literals;

// The step log is shared by the whole test program and must be emptied before each test, as some
// compare it whole. The helpers read the fixture from disk at each call, so a test may change the
// sources it gets without affecting another.
class ProjectLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        Steps().clear();
        engine::Log::SetEcho(false);
    }
    static ProjectSources Fixture() { return ProjectLoader::ReadSources(FixtureProject()); }
    // The fixture with one file's text replaced (or added, for a path it does not have).
    static ProjectSources With(const std::string& file, const std::string& text) {
        // Files are matched by the end of their path, since the sources carry the fixture's full
        // path. "Fire.asset.json" finds the existing asset, while "frost/Fire.asset.json" matches
        // nothing and is added as a second asset called Fire.
        ProjectSources sources = Fixture();
        for (auto* list : {&sources.assets, &sources.prefabs, &sources.scenes}) {
            for (engine::ProjectFile& source : *list) {
                if (source.path.ends_with(file)) {
                    source.text = text;
                    return sources;
                }
            }
        }
        // The build list is held apart from the three lists searched above, so it always gets
        // here. It is replaced in place, which needs the fixture to have one.
        if (file.ends_with("build.json")) {
            sources.buildList->text = text;
        } else if (file.ends_with(".asset.json")) {
            // An added source gets a path under the fixture's folder for its kind, as if it had
            // been read from there. Nothing is written to disk.
            sources.assets.push_back({(FixtureProject() / "data" / file).string(), text});
        } else if (file.ends_with(".prefab.json")) {
            sources.prefabs.push_back({(FixtureProject() / "prefabs" / file).string(), text});
        } else {
            sources.scenes.push_back({(FixtureProject() / "scenes" / file).string(), text});
        }
        return sources;
    }
    // For objects known to have a probe: the pointer is dereferenced unchecked.
    static Probe& ProbeOf(engine::SceneObject& object) { return *object.GetComponent<Probe>(); }
};

// The ground for the tests that swap a file: with a clean fixture, a problem they find must come
// from the text they put in.
TEST_F(ProjectLoaderTest, TheFixtureHasNoProblems) {
    EXPECT_EQ(ProjectLoader::Check(Fixture()), std::vector<std::string>{});
}

TEST_F(ProjectLoaderTest, AssetsLoadWithTheirFieldsAndReferencesByName) {
    engine::Runtime runtime;
    engine::LoadProject(runtime, FixtureProject());
    AssetDatabase& database = runtime.GetSystem<AssetDatabase>();
    // Find takes the asset's name, which is its file name without ".asset.json", and returns a
    // pointer that is null when there is none; hence the ASSERTs before the first use.
    TestAsset* fire = database.Find<TestAsset>("Fire");
    auto* ice = database.Find<DerivedAsset>("Ice");
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(fire->GetName(), "Fire");
    EXPECT_TRUE(fire->flag);
    EXPECT_EQ(fire->count, 3);
    EXPECT_EQ(fire->speed, 1.5f);
    EXPECT_EQ(fire->mode, Mode::Auto);
    EXPECT_EQ(fire->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(fire->band.Max, 5);
    EXPECT_EQ(fire->numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(fire->runtimeOnly, 7);
    // References by name, in either direction, and typed by a base holding a subclass.
    EXPECT_EQ(fire->other.Get(), ice);
    // Fire and Ice refer to each other, so whichever is read first names an asset that hasn't been
    // read yet. Both links must still be set by the time LoadProject returns.
    EXPECT_EQ(ice->other.Get(), fire);
    EXPECT_EQ(ice->extra, 0.25f);
    // Compared by address: the field holds the very template the database returns, not a copy of
    // it.
    EXPECT_EQ(fire->prefab.Get(), database.FindPrefab("Bolt"));
    // Its callback list is bound in data: Ice.Bump, Ice.Add(10), the overload SetFlag(Fire), Absorb(Fire)
    // with Fire taken by reference, and Fire's own const Report.
    fire->changed.Invoke();
    // The sum is Ice's own count 1, then 1 from Bump, 10 from Add and 3 from absorbing Fire, whose
    // count is 3: 15 in all. An entry that is dropped or called twice changes the total.
    EXPECT_EQ(ice->count, 1 + 1 + 10 + 3);
    EXPECT_TRUE(ice->flag);
    EXPECT_EQ(fire->reports, 1);
    // An unknown name gives null and doesn't throw.
    EXPECT_EQ(database.Find("Nope"), nullptr);
}

// Changes an asset in one runtime and loads the project again in another, to show that assets
// belong to their runtime and that changes at run time don't reach the files.
TEST_F(ProjectLoaderTest, EachRuntimeLoadsFreshAssets) {
    {
        engine::Runtime runtime;
        engine::LoadProject(runtime, FixtureProject());
        runtime.GetSystem<AssetDatabase>().Find<TestAsset>("Fire")->count = 99;
        // A runtime takes one project: a second load into it is an error of the caller, reported
        // as InvalidOperationError and not as the DataError used for bad files.
        EXPECT_THROW(engine::LoadProject(runtime, FixtureProject()), engine::InvalidOperationError);
    }
    engine::Runtime runtime;
    engine::LoadProject(runtime, FixtureProject());
    // The file's 3, not the 99 set above, so the assets are neither shared between runtimes nor
    // saved when one ends.
    EXPECT_EQ(runtime.GetSystem<AssetDatabase>().Find<TestAsset>("Fire")->count, 3);
}

TEST_F(ProjectLoaderTest, PrefabsAreInactiveTemplatesThatRunNoSteps) {
    engine::Runtime runtime;
    engine::LoadProject(runtime, FixtureProject());
    const engine::SceneObject* bolt = runtime.GetSystem<AssetDatabase>().FindPrefab("Bolt");
    ASSERT_NE(bolt, nullptr);
    // Both flags are checked: the template is switched off itself, not merely hidden by an
    // inactive parent.
    EXPECT_FALSE(bolt->ActiveSelf());
    EXPECT_FALSE(bolt->ActiveInHierarchy());
    EXPECT_EQ(bolt->Tag(), "Projectile");
    EXPECT_EQ(bolt->Layer(), 3);
    EXPECT_EQ(bolt->GetTransform().GetLocalScale(), glm::vec3(2.0f));
    // The angle is allowed a difference of 0.001 degrees, while the scale above has to come back
    // just as written.
    EXPECT_NEAR(bolt->GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
    const Probe& root = *bolt->GetComponent<Probe>();
    const engine::SceneObject& tip = bolt->Child(0);
    EXPECT_EQ(root.hp, 5);
    // The prefab's inner links lead to its own child and back, so a template is fully linked
    // before anything is cloned from it.
    EXPECT_EQ(root.target.Get(), &tip);
    EXPECT_EQ(root.buddy.Get(), tip.GetComponent<Probe>());
    EXPECT_EQ(root.point.Get(), &tip.GetTransform());
    EXPECT_EQ(tip.GetComponent<Probe>()->buddy.Get(), &root);
    // Two frames give the probes a chance to run their creation and first-frame steps. A template
    // is no part of the running world, so the log stays empty and a search by name doesn't find it
    // either.
    runtime.StepFrames(2);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(runtime.FindObjectByName("Bolt"), nullptr);
}

TEST_F(ProjectLoaderTest, ScenesOfTheBuildListLoadFromFiles) {
    engine::Runtime runtime;
    engine::LoadProject(runtime, FixtureProject());
    // Loading the project only fills the build list; a scene's objects appear once LoadSceneNow is
    // called with its position in that list.
    ASSERT_EQ(runtime.BuildList().size(), 2u);
    EXPECT_EQ(runtime.BuildList()[0].name, "Start");
    runtime.LoadSceneNow(0);
    ASSERT_NE(runtime.FindObjectByName("Camp"), nullptr);
    // Drops the first scene's steps, so that the exact comparison further down sees those of the
    // second scene alone. This has to stand between the two loads.
    Steps().clear();
    runtime.LoadSceneNow(1);
    // Camp belongs to the first scene, so its absence shows that the second load replaced the
    // scene and did not add to it.
    EXPECT_EQ(runtime.FindObjectByName("Camp"), nullptr);

    engine::SceneObject* player = runtime.FindObjectByName("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->Layer(), 8);
    EXPECT_EQ(player->GetTransform().GetPosition(), glm::vec3(4, 0, -2));
    engine::SceneObject& hand = player->Child(0);
    EXPECT_FALSE(hand.ActiveSelf());
    Probe& probe = ProbeOf(*player);
    // The hand is inactive, yet links to its probe and its transform are set like others.
    EXPECT_EQ(probe.buddy.Get(), hand.GetComponent<Probe>());
    EXPECT_EQ(probe.point.Get(), &hand.GetTransform());
    // A field of a scene object may hold a prefab: the link leads to the database's template, and
    // no instance is made for it.
    EXPECT_EQ(probe.target.Get(), runtime.GetSystem<AssetDatabase>().FindPrefab("Bolt"));
    engine::SceneObject* gate = runtime.FindObjectByName("Gate");
    EXPECT_FALSE(ProbeOf(*gate).IsEnabled());

    // Every creation step saw its fields, and came before any first-frame step; a disabled component is
    // created but not enabled, and an inactive one waits.
    runtime.StepFrame();
    // Gate's probe is disabled, so it gets Awake but neither OnEnable nor Start. The hand's probe
    // is missing altogether because its object is inactive. Both Awake lines stand before the
    // first OnEnable, and they print hp values from the file, so fields are filled in before any
    // step runs.
    const std::vector<std::string> expected{"Awake Player hp=10", "Awake Gate hp=4", "OnEnable Player",
                                            "Start Player"};
    EXPECT_EQ(Steps(), expected);

    // The callback list: the hand's Hit with the list's own argument, then the asset's SetTitle("hit").
    probe.onHit.Invoke(6);
    // The hand hasn't been awakened at this point and still receives the call: a callback entry
    // reaches its target whether or not that object is active.
    EXPECT_EQ(hand.GetComponent<Probe>()->hits, std::vector<int32_t>{6});
    EXPECT_EQ(runtime.GetSystem<AssetDatabase>().Find<TestAsset>("Fire")->title, "hit");
}

// One damaged file with the problem it must give. The text is a string_view because one case has a
// NUL byte in the middle; a plain C string would end there and the rest of the file would be lost.
struct BadProject {
    const char* file;
    std::string_view text;
    const char* problem; // part of the first problem line, after the file's name
};

// Puts each damaged text into an otherwise sound project and looks at the first problem line, then
// makes sure that a load of the same sources throws and leaves neither objects nor a loaded
// database.
TEST_F(ProjectLoaderTest, BadDataIsOneClearLineNamingTheFileAndField) {
    // Some fragments leave out the file's name and give just the part that matters. Positions
    // count from 1: the first text is 33 characters long, so its unexpected end is at column 34,
    // and in the second, ten characters up to the opening quote and the four of "Test" put the
    // control character at column 15. Keys given twice are tested at several depths, since many
    // JSON readers keep one of the two without a word.
    const BadProject cases[] = {
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {)",
         "Fire.asset.json: malformed JSON: parse error at line 1, column 34: syntax error while parsing "
         "object "
         "key - unexpected end of input; expected string literal"},
        {"Fire.asset.json", "{\"type\": \"Test\x01\"}",
         "Fire.asset.json: malformed JSON: parse error at line 1, column 15: syntax error while parsing "
         "value - "
         "invalid string: control character U+0001 (SOH) must be escaped to \\u0001; last read: "
         "'\"Test<U+0001>'"},
        {"Fire.asset.json", R"({"type": "Nope", "fields": {}})", "Fire.asset.json: unknown type 'Nope'"},
        {"Fire.asset.json", R"({"type": "Probe"})", "Fire.asset.json: Probe is not a data asset type"},
        {"Fire.asset.json", R"({"fields": {}})",
         "Fire.asset.json: an asset file is an object with its \"type\""},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"speeed": 1}})",
         "Fire.asset.json, field 'speeed': TestAsset has no such field"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"count": 1, "count": 2}})",
         "Fire.asset.json: the key 'count' is given twice in the object at 'fields'"},
        {"Fire.asset.json", R"({"type": "TestAsset", "type": "DerivedAsset", "fields": {}})",
         "Fire.asset.json: the key 'type' is given twice in the top-level object"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {}, "fields": {"count": 2}})",
         "Fire.asset.json: the key 'fields' is given twice in the top-level object"},
        {"Arena.scene.json", R"({"objects": [], "objects": [{"name": "A"}]})",
         "Arena.scene.json: the key 'objects' is given twice in the top-level object"},
        {"Bolt.prefab.json", R"({"name": "Bolt", "children": [{"name": "Tip", "name": "Tail"}]})",
         "Bolt.prefab.json: the key 'name' is given twice in the object at 'children[0]'"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"count": "3"}})",
         "Fire.asset.json, field 'count': expected a 32-bit integer, got text"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"mode": 3}})",
         "Fire.asset.json, field 'mode': 3 is not a value of the field's enumeration (0 to 2)"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"mode": -1}})",
         "field 'mode': -1 is not a value of the field's enumeration (0 to 2)"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"offset": {"x": 1, "q": 2}}})",
         "Fire.asset.json, field 'offset': unknown key 'q' in a vector"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"offset": {"x": "far", "w": 2}}})",
         "Fire.asset.json, field 'offset': unknown key 'w' in a vector"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"other": {"asset": "Snow"}}})",
         "Fire.asset.json, field 'other': no data asset named 'Snow'"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"other": {"instanceID": 4}}})",
         "Fire.asset.json, field 'other': a run-time reference record cannot be loaded from a file"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"prefab": {"object": "Camp"}}})",
         "Fire.asset.json, field 'prefab': a data asset cannot refer to the objects of a scene"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"other": {"prefab": "Bolt"}}})",
         "Fire.asset.json, field 'other': the field takes a data asset, not an object"},
        {"Fire.asset.json",
         R"({"type": "TestAsset", "fields": {"changed": [{"target": {"asset": "Ice"}, "operation": "Explode"}]}})",
         "Fire.asset.json, field 'changed[0].operation': DerivedAsset has no operation 'Explode'"},
        {"Fire.asset.json",
         R"({"type": "TestAsset", "fields": {"changed": [{"target": {"asset": "Ice"}, "operation": "Add", "argument": {"bool": true}}]}})",
         "field 'changed[0].operation': operation 'Add' takes an integer, not a boolean"},
        {"Fire.asset.json",
         R"({"type": "TestAsset", "fields": {"changed": [{"target": {"asset": "Ice"}, "operation": "Add", "argument": "dynamic"}]}})",
         "field 'changed[0].operation': the list has no argument to pass on"},
        {"Fire.asset.json", R"({"type": "TestAsset", "fields": {"changed": [{"operation": "Bump"}]}})",
         "field 'changed[0]': a callback entry needs a target"},
        {"frost/Fire.asset.json", R"({"type": "TestAsset"})", "the asset name 'Fire' is also used by"},
        {"Bolt.prefab.json", R"("text")",
         "Bolt.prefab.json: the prefab's root: expected an object, got text"},
        {"Arena.scene.json", "{\"objects\": []}\n\0 and more"sv,
         "Arena.scene.json: malformed JSON: a NUL byte at line 2, column 1"},
        {"Bolt.prefab.json", R"({"components": [{"type": "Ghost"}]})",
         "Bolt.prefab.json: object 'Bolt', field 'components[0]': unknown type 'Ghost'"},
        {"Bolt.prefab.json", R"({"components": [{"type": "Transform"}]})",
         "an object's transform is given under its \"transform\" key"},
        {"Bolt.prefab.json", R"({"layer": 40})",
         "Bolt.prefab.json: object 'Bolt', field 'layer': layer 40 is outside 0..31"},
        {"Bolt.prefab.json", R"({"transform": {"rotation": {"x": 0, "y": 0, "z": 0, "w": 0}}})",
         "field 'transform.rotation': a rotation must be a finite quaternion of non-zero length"},
        {"Bolt.prefab.json", R"({"transform": {"position": {"x": "NaN"}}})",
         "field 'transform.position': every component must be a finite number"},
        {"Bolt.prefab.json", R"({"colour": 1})",
         "Bolt.prefab.json: object 'Bolt', field 'colour': unknown key"},
        {"Arena.scene.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"buddy": {"object": "A/Foot"}}}]}]})",
         "Arena.scene.json: object 'A', component Probe, field 'buddy': no object at path 'A/Foot' in this "
         "file"},
        {"Arena.scene.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"buddy": {"object": "B"}}}]}, {"name": "B"}]})",
         "field 'buddy': object 'B' has no Probe component"},
        {"Arena.scene.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": {"object": "B"}}}]}, {"name": "B"}, {"name": "B"}]})",
         "field 'target': the path 'B' is ambiguous"},
        {"Arena.scene.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"asset": {"prefab": "Nope"}}}]}]})",
         "field 'asset': no prefab named 'Nope'"},
        {"Arena.scene.json", R"({"objects": [{"components": []}]})",
         "Arena.scene.json: objects[0]: an object needs its \"name\""},
        {"Arena.scene.json", R"({"things": []})",
         "Arena.scene.json: a scene file is an object with a list \"objects\""},
        {"build.json", R"({"scenes": ["Start", "Lobby"]})", "build.json, scenes[1]: no scene named 'Lobby'"},
        {"build.json", R"({"scenes": []})", "build.json: the build list is empty"},
    };
    for (const BadProject& c : cases) {
        SCOPED_TRACE(c.text);
        // Built from the string_view, which carries its length, so the text after a NUL byte is
        // kept.
        const ProjectSources sources = With(c.file, std::string(c.text));
        const std::vector<std::string> problems = ProjectLoader::Check(sources);
        ASSERT_FALSE(problems.empty());
        // The first line alone is compared, as a damaged file may bring further problems after it,
        // such as references to something it no longer provides.
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        for (const std::string& problem : problems) {
            // Holds for every line, not just the first: a problem must stay on one line even when
            // the text it quotes or the parser's message has line breaks.
            EXPECT_EQ(problem.find('\n'), std::string::npos);
        }

        engine::Runtime runtime;
        // Counted before the load, so whatever a fresh runtime holds by itself doesn't matter.
        const size_t objects = runtime.ObjectCount();
        EXPECT_THROW(ProjectLoader::Load(runtime, sources), engine::DataError);
        // A failed load must not leave the database marked as loaded.
        EXPECT_FALSE(runtime.GetSystem<AssetDatabase>().IsLoaded());
        EXPECT_EQ(runtime.ObjectCount(), objects);
    }
}

// Every enumeration field of every registered component and asset refuses a value outside its range, naming
// the file, the object, the component and the field.
TEST_F(ProjectLoaderTest, EveryEnumerationFieldRefusesValuesOutsideItsRange) {
    // SetUp registers the test types; this adds the engine's own, so that the loop below covers
    // both. A type registered there later is tested without any change here.
    engine::RegisterEngineTypes();
    size_t tried = 0;
    for (const auto& type : engine::TypeRegistry::Instance().Types()) {
        const bool component = type->category == engine::TypeCategory::Component;
        // Types without a create function can't be made from a file, and those that are neither
        // component nor data asset have no file entry of their own to test.
        if (!type->create || (!component && type->category != engine::TypeCategory::DataAsset)) {
            continue;
        }
        for (const engine::FieldInfo* field : type->AllFields()) {
            if (field->kind != engine::FieldKind::Enum) {
                continue;
            }
            // Tries the nearest value on each side of the range: for an enumeration from 0 to 2
            // these are -1 and 3. The bounds are widened to 64 bits before 1 is taken away or
            // added, so a bound at the limit of a 32-bit type can't overflow.
            for (const int64_t bad : {int64_t{field->enumFirst} - 1, int64_t{field->enumLast} + 1}) {
                SCOPED_TRACE(type->name + "." + field->name + " = " + std::to_string(bad));
                const std::string fields = "{\"" + field->name + "\": " + std::to_string(bad) + "}";
                const std::string expected = "is not a value of the field's enumeration (" +
                                             std::to_string(field->enumFirst) + " to " +
                                             std::to_string(field->enumLast) + ")";
                // A component is tested on an object A in a scene, an asset in a file of its own.
                // Only the one field is given; the rest keep their defaults.
                const ProjectSources sources =
                    component
                        ? With("Arena.scene.json", R"({"objects": [{"name": "A", "components": [{"type": ")" +
                                                       type->name + R"(", "fields": )" + fields + "}]}]}")
                        : With("Odd.asset.json",
                               R"({"type": ")" + type->name + R"(", "fields": )" + fields + "}");
                // The start of the expected line. For an asset's field called mode and the value
                // 3, the whole reads: Odd.asset.json, field 'mode': 3 is not a value of the
                // field's enumeration (0 to 2).
                const std::string where = component ? "Arena.scene.json: object 'A', component " +
                                                          type->name + ", field '" + field->name + "': "
                                                    : "Odd.asset.json, field '" + field->name + "': ";
                const std::vector<std::string> problems = ProjectLoader::Check(sources);
                // The line may stand anywhere in the list, because a type left with its defaults
                // can have other problems to report as well.
                const bool named =
                    std::any_of(problems.begin(), problems.end(), [&](const std::string& line) {
                        return line.find(where + std::to_string(bad) + " " + expected) != std::string::npos;
                    });
                EXPECT_TRUE(named) << (problems.empty() ? "no problem" : problems.front());
                ++tried;
            }
        }
    }
    // Keeps the test from passing with nothing tried, for instance if registration failed to list
    // any types. It counts values, two per field, so 20 stands for ten fields.
    EXPECT_GE(tried, 2u * 10u); // shapes, images, text, cameras, canvases, scalers, particles, capsules...
}

// The settings the game refuses when it uses them are refused when the project is checked and loaded, by the
// same checks, naming the file, object, component and field.
TEST_F(ProjectLoaderTest, SettingsTheGameCannotUseAreRefusedByCheckAndLoad) {
    // Wraps a component and its fields in the smallest scene that can hold it. The object is
    // always called A, which the expected lines rely on.
    auto component = [](const std::string& type, const std::string& fields) {
        return R"({"objects": [{"name": "A", "components": [{"type": ")" + type + R"(", "fields": )" +
               fields + "}]}]}";
    };
    // Each value here has the right JSON type and is refused for what it means. "NaN" and
    // "Infinity" are written as text, which a number field reads as those values, so it is the
    // later check that refuses them. The mesh gives three indices, a full triangle, so that only
    // the index 5 is wrong where there is a single vertex.
    const std::pair<std::string, std::string> scenes[] = {
        {component("CapsuleCollider", R"({"radius": -1})"),
         "component CapsuleCollider, field 'radius': must be a finite size not below 0"},
        {component("SphereCollider", R"({"center": {"x": "NaN"}})"),
         "component SphereCollider, field 'center': must be a finite point"},
        {component("BoxCollider", R"({"size": {"x": 1, "y": -2, "z": 1}})"),
         "component BoxCollider, field 'size': must be a finite size not below 0"},
        {component("CharacterController", R"({"slopeLimit": 120})"),
         "component CharacterController, field 'slopeLimit': must be between 0 and 90 degrees"},
        {component("MeshCollider", R"({"vertices": [{"x": 0, "y": 0, "z": 0}], "indices": [0, 0, 5]})"),
         "component MeshCollider, field 'indices': refers to vertex 5 of 1"},
        {component("RigidBody", R"({"mass": 0})"),
         "component RigidBody, field 'mass': must be a finite number above 0"},
        {component("NavMeshAgent", R"({"speed": "NaN"})"),
         "component NavMeshAgent, field 'speed': must be a finite number not below 0"},
        {component("NavMeshAgent", R"({"radius": -0.5})"),
         "component NavMeshAgent, field 'radius': must be a finite number not below 0"},
        {component("NavigationStatic", R"({"shape": 2, "indices": [0, 1]})"),
         "component NavigationStatic, field 'indices': must hold three entries per triangle"},
        {component("ImpulseSource", R"({"frequency": "Infinity"})"),
         "component ImpulseSource, field 'frequency': is not finite"},
    };
    // These rows hold the whole start of the line, as the form varies: most name a field, while
    // the missing sound file and the gravity setting are reported on the asset. In the animator
    // rows the path leads through the nested lists, so the message points to the exact state or
    // transition.
    const std::pair<std::string, std::string> assets[] = {
        {R"({"type": "AudioClip", "fields": {"frequency": -440}})",
         "Odd.asset.json, field 'frequency': must be more than 0 and at most 24000 Hz"},
        {R"({"type": "AudioClip", "fields": {"duration": 1e9}})",
         "Odd.asset.json, field 'duration': must be more than 0 and at most 60 seconds"},
        {R"({"type": "AudioClip", "fields": {"volume": 30}})",
         "Odd.asset.json, field 'volume': must be between 0"},
        {R"({"type": "AudioClip", "fields": {"file": "/nonexistent/sound.wav"}})",
         "Odd.asset.json: AudioClip 'Odd': file '/nonexistent/sound.wav': cannot be opened"},
        {R"({"type": "AnimatorController", "fields": {"layers": [{"states": [{"name": "Idle", "length": -1}]}]}})",
         "Odd.asset.json, field 'layers[0].states[0].length': must be greater than 0"},
        {R"({"type": "AnimatorController", "fields": {"layers": [{"states": [{"name": "Idle", "transitions": [{"destination": "Run"}]}]}]}})",
         "Odd.asset.json, field 'layers[0].states[0].transitions[0].destination': no state named 'Run'"},
        {R"({"type": "PhysicsSettings", "fields": {"gravity": {"x": 0, "y": "NaN", "z": 0}}})",
         "Odd.asset.json: 'Odd': field 'gravity' is not a finite vector"},
    };
    std::vector<std::pair<ProjectSources, std::string>> cases;
    for (const auto& [text, problem] : scenes) {
        // The part common to the scene rows is added here; the asset rows already have theirs.
        cases.emplace_back(With("Arena.scene.json", text), "Arena.scene.json: object 'A', " + problem);
    }
    for (const auto& [text, problem] : assets) {
        cases.emplace_back(With("Odd.asset.json", text), problem);
    }
    for (const auto& [sources, problem] : cases) {
        SCOPED_TRACE(problem);
        const std::vector<std::string> problems = ProjectLoader::Check(sources);
        // Exactly one problem: a refused setting must not bring a second line about the same
        // mistake. It also makes the comparison with the exception below meaningful, as there is
        // one message to compare.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().find(problem), std::string::npos) << problems.front();

        engine::Runtime runtime;
        // Caught by hand because the text of the error is compared, which EXPECT_THROW doesn't
        // allow. A load that returns is marked as a failure, and an exception of another type
        // leaves the test and fails it.
        try {
            ProjectLoader::Load(runtime, sources);
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& error) {
            EXPECT_EQ(error.what(), problems.front()) << "the game refuses what the check reports";
        }
    }
}

// Three mistakes in two files, to show that the check goes on after the first: past a bad field to
// the next one, and past a bad file to the rest of the project.
TEST_F(ProjectLoaderTest, CheckReportsEveryProblem) {
    ProjectSources sources =
        With("Fire.asset.json", R"({"type": "TestAsset", "fields": {"count": true, "title": 1}})");
    sources.buildList->text = "[";
    const std::vector<std::string> problems = ProjectLoader::Check(sources);
    // An ASSERT, since the lines are then read by position. The asset's two fields come in the
    // order of its text, and the build list comes last.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("field 'count'"), std::string::npos);
    EXPECT_NE(problems[1].find("field 'title'"), std::string::npos);
    EXPECT_NE(problems[2].find("build.json: malformed JSON"), std::string::npos);
}

// Needs real folders, since it is ReadSources that finds the stray files. It doesn't throw for
// them: they travel with the sources, and Check reports them.
TEST_F(ProjectLoaderTest, FilesThatDoNotBelongAreProblems) {
    const std::filesystem::path project = ScratchFolder();
    std::filesystem::copy(FixtureProject(), project, std::filesystem::copy_options::recursive);
    std::ofstream(project / "data" / "Notes.txt") << "hello";
    // The fixture has a resource of this name with another extension. Resources are looked up
    // without their extension, so the two could not be told apart.
    std::ofstream(project / "Resources" / "MonstersData" / "Goblin.txt") << "twin";
    // Files starting with a dot are passed over: this one is absent from the three problems
    // expected below.
    std::ofstream(project / "data" / ".hidden.swp") << "editor file";
    std::filesystem::remove(project / "scenes" / "build.json");
    const std::vector<std::string> problems = ProjectLoader::Check(ProjectLoader::ReadSources(project));
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("Notes.txt: not a data file (expected <Name>.asset.json)"), std::string::npos);
    EXPECT_NE(problems[1].find("Goblin.txt: another resource has the same path without extension"),
              std::string::npos);
    EXPECT_NE(problems[2].find("build.json: missing"), std::string::npos);
    // A project folder that doesn't exist is reported as problems too, and doesn't end in an
    // exception from the file system.
    EXPECT_EQ(ProjectLoader::Check(ProjectLoader::ReadSources(project / "absent")).size(), 2u);
}

// Assets are read folder by folder, names compared one by one: "ice/" comes before "ice-old/" although
// '-' sorts before '/'. Which of two same-named assets is the duplicate follows from that order.
TEST_F(ProjectLoaderTest, AssetsAreReadInTheOrderOfTheirFoldersNames) {
    namespace fs = std::filesystem;
    const fs::path project = ScratchFolder();
    fs::copy(FixtureProject(), project, fs::copy_options::recursive);
    // Created in an order that is not the expected one, so that a reader relying on the order of
    // creation is less likely to pass by chance.
    for (const char* folder : {"ice-old", "ice", "ice.b"}) {
        fs::create_directories(project / "data" / folder);
        std::ofstream(project / "data" / folder / "Frost.asset.json") << R"({"type": "TestAsset"})";
    }
    const ProjectSources sources = ProjectLoader::ReadSources(project);
    std::vector<std::string> frosts;
    // Picks out the three new assets; the fixture's own ones stand in the same list.
    for (const engine::ProjectFile& file : sources.assets) {
        if (file.path.ends_with("Frost.asset.json")) {
            frosts.push_back(file.path);
        }
    }
    // In ASCII '-' comes before '.', and '.' before '/'. Sorting whole paths as text would
    // therefore give ice-old, ice.b, ice. Comparing folder names puts ice first, being the start
    // of the other two, then ice-old and ice.b.
    const std::vector<std::string> expected = {(project / "data" / "ice" / "Frost.asset.json").string(),
                                               (project / "data" / "ice-old" / "Frost.asset.json").string(),
                                               (project / "data" / "ice.b" / "Frost.asset.json").string()};
    EXPECT_EQ(frosts, expected);
    const std::vector<std::string> problems = ProjectLoader::Check(sources);
    // Of three assets with one name the first read keeps it, and each of the other two is a
    // problem.
    ASSERT_EQ(problems.size(), 2u);
    // The line stands on the later file and names the earlier one, so a changed reading order
    // would swap the blame.
    EXPECT_EQ(problems[0], expected[1] + ": the asset name 'Frost' is also used by " + expected[0]);
}

// Anything named like a file the loader reads but that cannot be read as one is reported, never skipped.
TEST_F(ProjectLoaderTest, FoldersAndBrokenLinksNamedLikeFilesAreProblems) {
    namespace fs = std::filesystem;
    const fs::path project = ScratchFolder();
    fs::copy(FixtureProject(), project, fs::copy_options::recursive);
    // create_directories makes the last part a folder as well, so this is a folder whose name ends
    // like an asset file's.
    fs::create_directories(project / "data" / "frost" / "Ghost.asset.json");
    fs::create_directories(project / "prefabs" / "Old.prefab.json");
    fs::create_directories(project / "prefabs" / "drafts"); // a folder of another name is no file of the kind
    // The target is never created, so both links lead nowhere. One has the name of a scene file,
    // while the other lies among the resources, where a file needs no special ending.
    fs::create_symlink(project / "nowhere.json", project / "scenes" / "Lost.scene.json");
    fs::create_symlink(project / "nowhere.json", project / "Resources" / "Gone.json");
    const std::vector<std::string> problems = ProjectLoader::Check(ProjectLoader::ReadSources(project));
    // Problems come in the order of data, prefabs, scenes, Resources. The list is compared whole,
    // so the drafts folder must not show up in it, and a broken link must not bring a second line
    // about a file that can't be read.
    const std::vector<std::string> expected = {
        (project / "data" / "frost" / "Ghost.asset.json").string() + ": a folder, not a file",
        (project / "prefabs" / "Old.prefab.json").string() + ": a folder, not a file",
        (project / "scenes" / "Lost.scene.json").string() + ": a broken link, not a file",
        (project / "Resources" / "Gone.json").string() + ": a broken link, not a file",
    };
    EXPECT_EQ(problems, expected);
}

} // namespace
} // namespace datatest
