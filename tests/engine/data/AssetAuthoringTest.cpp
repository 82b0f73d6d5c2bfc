#include "engine/data/AssetAuthoring.h"

#include "DataTestTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ProjectLoader.h"
#include "engine/data/TextFile.h"

#include <gtest/gtest.h>

namespace datatest {
namespace {

using engine::AssetAuthoring;

class AssetAuthoringTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        project = ScratchFolder();
        std::filesystem::copy(FixtureProject(), project, std::filesystem::copy_options::recursive);
    }
    std::filesystem::path project;
};

TEST_F(AssetAuthoringTest, TypesComeInMenuOrder) {
    std::vector<std::string> names;
    for (const engine::TypeInfo* type : AssetAuthoring::CreatableTypes()) {
        if (type->name == "DerivedAsset" || type->name == "TestAsset") {
            names.push_back(type->name);
        }
        EXPECT_EQ(type->category, engine::TypeCategory::DataAsset);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DerivedAsset", "TestAsset"}));
    EXPECT_EQ(AssetAuthoring::FindByMenuPath("Tests/Derived"),
              engine::TypeRegistry::Instance().Of<DerivedAsset>());
}

TEST_F(AssetAuthoringTest, ANewAssetHasTheDefaultsAndLoads) {
    const auto path = AssetAuthoring::WriteNewAsset(project, "Tests/Test Asset");
    EXPECT_EQ(path, project / "data" / "TestAsset.asset.json");
    const auto named = AssetAuthoring::WriteNewAsset(project, "Tests/Derived", "Spark", "sparks");
    EXPECT_EQ(named, project / "data" / "sparks" / "Spark.asset.json");
    const std::string text = engine::ReadTextFile(named);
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
    EXPECT_EQ(spark->turn, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(spark->other.Get(), nullptr);
}

TEST_F(AssetAuthoringTest, BadRequestsAreRefusedAndNothingIsReplaced) {
    const std::string before = engine::ReadTextFile(project / "data" / "Fire.asset.json");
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
    EXPECT_FALSE(std::filesystem::exists(project / "data" / "Ok.asset.json"));
}

} // namespace
} // namespace datatest
