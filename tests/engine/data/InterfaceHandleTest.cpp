// Handles to interfaces: made from the interface, dead with their implementer, read from files (first
// implementing component, a named component, an asset), written and remapped on cloning like any reference.
#include "DataTestTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/cloning/Instantiate.h"
#include "engine/data/json/DataError.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"
#include "engine/data/reflection/JsonSerializer.h"

#include <gtest/gtest.h>

namespace datatest {
namespace {

// The interface has no tie to engine::Object, so a handle to it has to find the engine object
// behind the pointer by itself.
class IStrikable {
public:
    virtual ~IStrikable() = default;
    virtual int Strike() = 0;
};

// Implements the interface after another base, so that the interface does not share the object's address.
class Dummy final : public engine::Component, public IStrikable {
public:
    int32_t armour = 0;
    // Counts the blow first and then subtracts, so the first strike returns 1 with no armour and 1
    // - 5 = -4 with armour 5. The result thus tells which Dummy was reached and how often it was
    // struck.
    int Strike() override { return ++struck - armour; }
    int struck = 0;
};

// Returns a fixed number that a freshly struck Dummy cannot give, so a test can tell from the
// result that the asset was reached.
class StrikableAsset final : public engine::DataAsset, public IStrikable {
public:
    int Strike() override { return 100; }
};

class Striker final : public engine::Component {
public:
    engine::Handle<IStrikable> target;
    std::vector<engine::Handle<IStrikable>> targets;
};

// The registry is shared by the whole process while SetUp runs for each test, so the flag lets the
// registration happen only once. The common test types are registered first because the scenes
// below also use Probe and TestAsset.
void RegisterInterfaceTypes() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    RegisterTypes();
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<Dummy, engine::Component>("Dummy").Field("armour", &Dummy::armour);
    registry.Register<StrikableAsset, engine::DataAsset>("StrikableAsset");
    registry.Register<Striker, engine::Component>("Striker")
        .Field("target", &Striker::target)
        .Field("targets", &Striker::targets);
}

class InterfaceHandleTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterInterfaceTypes(); }

    // A project of one scene, one prefab and two assets; `striker` is the scene's Striker fields.
    static engine::ProjectSources Project(const std::string& striker) {
        // The argument is pasted unchanged into the scene text, so it must be a complete JSON
        // object. Body holds a Probe before its Dummy, so a search for the interface has to pass
        // over a component that does not implement it; Bare holds only a Probe and gives the
        // failing case.
        engine::ProjectSources sources;
        sources.directory = "interface-project";
        sources.assets = {{"data/Wall.asset.json", R"({"type": "StrikableAsset", "fields": {}})"},
                          {"data/Plain.asset.json", R"({"type": "TestAsset", "fields": {}})"}};
        sources.prefabs = {
            {"prefabs/Target.prefab.json",
             R"({"name": "Target", "components": [{"type": "Probe"}, {"type": "Dummy", "fields": {"armour": 5}}]})"}};
        sources.scenes = {{"scenes/Arena.scene.json", R"({"objects": [
            {"name": "Hero", "components": [{"type": "Striker", "fields": )" +
                                                          striker + R"(}],
             "children": [{"name": "Body", "components": [{"type": "Probe"}, {"type": "Dummy"}]},
                          {"name": "Bare", "components": [{"type": "Probe"}]}]}
        ]})"}};
        sources.buildList = engine::ProjectFile{"scenes/build.json", R"({"scenes": ["Arena"]})"};
        return sources;
    }
    engine::Runtime runtime;
};

TEST_F(InterfaceHandleTest, AHandleMadeFromTheInterfaceDiesWithItsImplementer) {
    engine::SceneObject& object = runtime.CreateObject("Dummy");
    Dummy& dummy = object.AddComponent<Dummy>();
    IStrikable* strikable = &dummy;
    // Guards the premise of the test: if the two addresses were equal, a handle that mixed them up
    // would still pass the checks below.
    ASSERT_NE(static_cast<void*>(strikable), static_cast<void*>(&dummy));

    const engine::Handle<IStrikable> handle(strikable);
    // Converting a typed handle must give the same handle as starting from the interface pointer,
    // although the two start from different addresses.
    const engine::Handle<IStrikable> fromTyped = engine::Handle<Dummy>(&dummy);
    EXPECT_EQ(handle, fromTyped);
    EXPECT_EQ(handle.Get(), strikable);
    EXPECT_EQ(handle.Target(), &dummy);
    EXPECT_EQ(handle->Strike(), 1);
    EXPECT_EQ(engine::HandleCast<IStrikable>(engine::Handle<engine::Object>(&dummy)), handle);
    // The cast asks about the object itself, not its components: the scene object holds a Dummy
    // but does not implement the interface, so the result is empty.
    EXPECT_TRUE(engine::HandleCast<IStrikable>(engine::Handle<engine::Object>(&object)).IsEmpty());

    runtime.Destroy(object);
    runtime.StepFrame();
    // A dead handle gives null but does not count as empty, so code can tell a destroyed target
    // from one never set. Using either through the arrow throws the same error.
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle.IsEmpty());
    EXPECT_THROW(handle->Strike(), engine::MissingReferenceError);
    EXPECT_THROW(engine::Handle<IStrikable>()->Strike(), engine::MissingReferenceError);

    // Implements the interface without being an engine object, so there is nothing whose lifetime
    // a handle could follow, and making one is refused at once.
    struct NotAnObject final : IStrikable {
        int Strike() override { return 0; }
    } loose;
    EXPECT_THROW(engine::Handle<IStrikable>{&loose}, engine::ArgumentError);
}

TEST_F(InterfaceHandleTest, FilesNameImplementersAndCloningRemapsThem) {
    // The list covers each way to name an implementer: a component by its type, an asset, a
    // prefab, and null for an empty handle.
    engine::ProjectLoader::Load(runtime, Project(R"({"target": {"object": "Hero/Body"},
                             "targets": [{"object": "Hero/Body", "component": "Dummy"}, {"asset": "Wall"},
                                         {"prefab": "Target"}, null]})"));
    runtime.LoadSceneNow(0);
    engine::SceneObject& hero = *runtime.FindObjectByName("Hero");
    Striker& striker = *hero.GetComponent<Striker>();
    Dummy* body = hero.Child(0).GetComponent<Dummy>();
    EXPECT_EQ(striker.target.Get(), body) << "the first component implementing the interface";
    ASSERT_EQ(striker.targets.size(), 4u);
    EXPECT_EQ(striker.targets[0].Get(), body);
    EXPECT_EQ(striker.targets[1]->Strike(), 100);
    // The prefab's Dummy has armour 5 and is struck for the first time here.
    EXPECT_EQ(striker.targets[2]->Strike(), 1 - 5);
    EXPECT_TRUE(striker.targets[3].IsEmpty());

    // Written as any other run-time reference.
    const std::string json = engine::JsonSerializer::ToJson(striker);
    // The number is the component's own instance ID, not that of the object named in the file.
    EXPECT_NE(json.find("\"target\":{\"instanceID\":" + std::to_string(body->GetInstanceID()) + "}"),
              std::string::npos)
        << json;

    // A clone's references into its own tree point into the clone; those outside stay.
    engine::SceneObject& copy = engine::Instantiate(hero);
    Striker& copied = *copy.GetComponent<Striker>();
    Dummy* copiedBody = copy.Child(0).GetComponent<Dummy>();
    // Without this check, the comparisons below would also pass if the copy shared the original's
    // component.
    ASSERT_NE(copiedBody, body);
    EXPECT_EQ(copied.target.Get(), copiedBody);
    EXPECT_EQ(copied.targets[0].Get(), copiedBody);
    // The asset and the prefab are not part of the cloned tree, so these handles stay equal to the
    // original ones.
    EXPECT_EQ(copied.targets[1], striker.targets[1]);
    EXPECT_EQ(copied.targets[2], striker.targets[2]);
}

TEST_F(InterfaceHandleTest, ReferencesToNonImplementersAreRefusedWithTheirPath) {
    // Each problem is a fragment searched for in the message. The first case spells out the whole
    // path from file to field; the others check only the part that differs, such as the list index
    // in targets[0].
    const struct {
        const char* striker;
        const char* problem;
    } cases[] = {
        {R"({"target": {"object": "Hero/Bare"}})",
         "Arena.scene.json: object 'Hero', component Striker, field 'target': object 'Hero/Bare' has no "
         "component implementing IStrikable"},
        {R"({"target": {"object": "Hero/Body", "component": "Probe"}})",
         "field 'target': 'Hero/Body' is a Probe, not an implementer of IStrikable"},
        {R"({"target": {"asset": "Plain"}})",
         "field 'target': 'Plain' is a TestAsset, not an implementer of IStrikable"},
        {R"({"targets": [{"object": "Hero"}]})",
         "field 'targets[0]': object 'Hero' has no component implementing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.striker);
        // Check returns the problems as a list instead of throwing. Exactly one is expected for
        // each project, so a single bad reference must not cause follow-up errors.
        const std::vector<std::string> problems = engine::ProjectLoader::Check(Project(c.striker));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
    }
}

} // namespace
} // namespace datatest
