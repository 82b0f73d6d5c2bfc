/*
 * Covers writing new asset files into a project and calling an operation on a stored asset. Each
 * test works on its own scratch copy of the fixture project, so the checked-in files stay
 * untouched. Results are read back as text and then, where a call succeeds, by loading the project
 * into a Runtime. Refused requests must throw and leave the existing files as they were.
 */
#include "engine/data/project/AssetAuthoring.h"

#include "DataTestTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/json/TextFile.h"
#include "engine/data/project/AssetDatabase.h"
#include "engine/data/project/ProjectLoader.h"

#include <gtest/gtest.h>

namespace datatest {
namespace {

using engine::AssetAuthoring;

class AssetAuthoringTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        project = ScratchFolder();
        // Copies without an overwrite option, so the copy throws if the scratch folder already
        // holds a file of the same name.
        std::filesystem::copy(FixtureProject(), project, std::filesystem::copy_options::recursive);
    }
    std::filesystem::path project;
};

TEST_F(AssetAuthoringTest, TypesComeInMenuOrder) {
    std::vector<std::string> names;
    // The registry is shared by the whole process and may hold other asset types, so only the two
    // test types are compared.
    for (const engine::TypeInfo* type : AssetAuthoring::CreatableTypes()) {
        if (type->name == "DerivedAsset" || type->name == "TestAsset") {
            names.push_back(type->name);
        }
        EXPECT_EQ(type->category, engine::TypeCategory::DataAsset);
    }
    // TestAsset is registered first, but its Menu call ends in 1 and DerivedAsset's in 0, which
    // puts DerivedAsset ahead.
    EXPECT_EQ(names, (std::vector<std::string>{"DerivedAsset", "TestAsset"}));
    EXPECT_EQ(AssetAuthoring::FindByMenuPath("Tests/Derived"),
              engine::TypeRegistry::Instance().Of<DerivedAsset>());
}

TEST_F(AssetAuthoringTest, ANewAssetHasTheDefaultsAndLoads) {
    // With neither name nor folder given, the file goes straight into data under a default name; a
    // folder, as in the next call, is taken relative to data.
    const auto path = AssetAuthoring::WriteNewAsset(project, "Tests/Test Asset");
    EXPECT_EQ(path, project / "data" / "TestAsset.asset.json");
    const auto named = AssetAuthoring::WriteNewAsset(project, "Tests/Derived", "Spark", "sparks");
    EXPECT_EQ(named, project / "data" / "sparks" / "Spark.asset.json");
    const std::string text = engine::ReadTextFile(named);
    // Inherited fields are written first: flag opens TestAsset's list, while extra, the only field
    // DerivedAsset adds, closes the file.
    EXPECT_TRUE(
        text.starts_with("{\n    \"type\": \"DerivedAsset\",\n    \"fields\": {\n        \"flag\": false,\n"))
        << text;
    EXPECT_NE(text.find("\n        \"numbers\": [],\n"), std::string::npos);
    EXPECT_NE(text.find("\n        \"other\": null,\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n        \"extra\": 0\n    }\n}\n")) << text;

    EXPECT_EQ(engine::ProjectLoader::Check(engine::ProjectLoader::ReadSources(project)),
              std::vector<std::string>{});
    engine::Runtime runtime;
    engine::LoadProject(runtime, project);
    auto* spark = runtime.GetSystem<engine::AssetDatabase>().Find<DerivedAsset>("Spark");
    ASSERT_NE(spark, nullptr);
    // The quaternion constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(spark->turn, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(spark->other.Get(), nullptr);
}

TEST_F(AssetAuthoringTest, BadRequestsAreRefusedAndNothingIsReplaced) {
    const std::string before = engine::ReadTextFile(project / "data" / "Fire.asset.json");
    // Each row breaks one rule: an unknown menu path, a name already used, a name used in another
    // folder (Ice lives in frost), a slash in the name, a leading dot, a folder that climbs out of
    // data, and an absolute folder.
    const struct {
        const char* menu;
        const char* name;
        const char* folder;
    } cases[] = {
        {"Tests/None", "", ""},
        {"Tests/Test Asset", "Fire", ""},
        {"Tests/Test Asset", "Ice", "other"},
        {"Tests/Test Asset", "a/b", ""},
        {"Tests/Test Asset", ".x", ""},
        {"Tests/Test Asset", "Ok", "../up"},
        {"Tests/Test Asset", "Ok", "/abs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.name + " " + c.folder);
        EXPECT_THROW(AssetAuthoring::WriteNewAsset(project, c.menu, c.name, c.folder), engine::ArgumentError);
    }
    EXPECT_EQ(engine::ReadTextFile(project / "data" / "Fire.asset.json"), before);
    // The name Ok is acceptable by itself, so a bad folder must not make the file land in data
    // instead.
    EXPECT_FALSE(std::filesystem::exists(project / "data" / "Ok.asset.json"));
}

} // namespace
} // namespace datatest

namespace datatest {
namespace {

class AuthoringCallTest : public AssetAuthoringTest {
protected:
    void SetUp() override {
        // The base set-up goes first because it assigns the project path that both file paths are
        // built from.
        AssetAuthoringTest::SetUp();
        fire = project / "data" / "Fire.asset.json";
        ice = project / "data" / "frost" / "Ice.asset.json";
    }
    std::filesystem::path fire;
    std::filesystem::path ice;
};

TEST_F(AuthoringCallTest, ACallWritesBackWhatItChangedWithReferencesByName) {
    const std::string iceBefore = engine::ReadTextFile(ice);
    // Bump only raises Fire's count, so Fire's file is the only one reported as written.
    const auto written = AssetAuthoring::CallOperation(project, "Fire", "Bump");
    EXPECT_EQ(written, std::vector<std::filesystem::path>{fire});
    EXPECT_EQ(engine::ReadTextFile(ice), iceBefore) << "an asset the call did not change keeps its file";
    const std::string text = engine::ReadTextFile(fire);
    EXPECT_NE(text.find(R"("asset": "Ice")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("prefab": "Bolt")"), std::string::npos) << text;
    EXPECT_EQ(text.find("instanceID"), std::string::npos) << text;

    engine::Runtime runtime;
    engine::LoadProject(runtime, project);
    const auto& database = runtime.GetSystem<engine::AssetDatabase>();
    TestAsset* loaded = database.Find<TestAsset>("Fire");
    EXPECT_EQ(loaded->count, 4);
    EXPECT_EQ(loaded->other.Get(), database.Find("Ice"));
    EXPECT_EQ(loaded->prefab.Get(), database.FindPrefab("Bolt"));
    loaded->changed.Invoke();                                          // the bound entries came back too
    // The last term is Fire's count after the bump. Had the saved file kept the earlier 3, the sum
    // would be 15 instead of 16.
    EXPECT_EQ(database.Find<TestAsset>("Ice")->count, 1 + 1 + 10 + 4); // Absorb adds Fire's new count
}

TEST_F(AuthoringCallTest, AFailedCallNamesTheAssetAndTheOperationAndWritesNothing) {
    const std::string fireBefore = engine::ReadTextFile(fire);
    // The first row shows an error thrown inside the operation coming out as an ArgumentError with
    // its own type and text kept. In the last row Add does exist, but it needs an argument and a
    // call by name can't supply one.
    const struct {
        const char* asset;
        const char* operation;
        const char* message;
    } cases[] = {
        {"Fire", "Fail", "call Fire.Fail: InvalidOperationError: Fail was called"},
        {"Smoke", "Bump", "call Smoke.Bump: the project has no data asset named 'Smoke'"},
        {"Fire", "Explode", "call Fire.Explode: TestAsset has no operation 'Explode' without arguments"},
        {"Fire", "Add", "call Fire.Add: TestAsset has no operation 'Add' without arguments"},
    };
    for (const auto& c : cases) {
        try {
            AssetAuthoring::CallOperation(project, c.asset, c.operation);
            // Reached only if nothing was thrown; it records the failure and lets the other rows
            // run.
            ADD_FAILURE() << c.message;
        } catch (const engine::ArgumentError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(engine::ReadTextFile(fire), fireBefore);
    }
}

} // namespace
} // namespace datatest
