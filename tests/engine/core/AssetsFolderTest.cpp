// Finding the project folder: the option, then the environment, then beside the executable's tree; and a
// copied checkout whose tool finds its own copy of the assets, wherever it is run from.
#include "engine/core/AssetsFolder.h"

#include "engine/core/Error.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class AssetsFolderTest : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("RUNEWAKE_ASSETS"); }
    void TearDown() override { unsetenv("RUNEWAKE_ASSETS"); }
    static fs::path Checkout() { return fs::weakly_canonical(fs::path(RUNEWAKE_ASSETS_DIR)); }
};

TEST_F(AssetsFolderTest, TheOptionWinsOverTheEnvironmentWhichWinsOverTheSearch) {
    const fs::path scratch = testsupport::ScratchFolder("assets-folder-order");
    fs::create_directories(scratch / "given");
    fs::create_directories(scratch / "environment");
    setenv("RUNEWAKE_ASSETS", (scratch / "environment").c_str(), 1);
    EXPECT_EQ(engine::FindAssetsFolder((scratch / "given").string()), scratch / "given");
    EXPECT_EQ(engine::FindAssetsFolder(), scratch / "environment");
    unsetenv("RUNEWAKE_ASSETS");
    // The test program lives in build/tests: the checkout's assets are two folders up.
    EXPECT_EQ(fs::weakly_canonical(engine::FindAssetsFolder()), Checkout());
}

TEST_F(AssetsFolderTest, AFolderGivenByHandMustExist) {
    const fs::path missing = testsupport::ScratchFolder("assets-folder-missing") / "nowhere";
    try {
        engine::FindAssetsFolder(missing.string());
        FAIL() << "a missing folder was accepted";
    } catch (const engine::ArgumentError& error) {
        EXPECT_EQ(std::string(error.what()), "no such project folder: " + missing.string());
    }
    setenv("RUNEWAKE_ASSETS", missing.c_str(), 1);
    EXPECT_THROW(engine::FindAssetsFolder(), engine::ArgumentError);
}

TEST_F(AssetsFolderTest, ACopiedCheckoutChecksItsOwnAssetsFromAnyWorkingFolder) {
    const fs::path tool =
        fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "runewake-asset";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    const fs::path copy = testsupport::ScratchFolder("assets-folder-copy");
    fs::create_directories(copy / "build" / "app");
    fs::copy_file(tool, copy / "build" / "app" / "runewake-asset");
    fs::permissions(copy / "build" / "app" / "runewake-asset", fs::perms::owner_exec, fs::perm_options::add);
    // A copy of the project with one deliberate problem, so the output shows which folder was checked.
    fs::copy(Checkout(), copy / "assets", fs::copy_options::recursive);
    std::ofstream(copy / "assets" / "data" / "Broken.asset.json")
        << R"({"type": "NoSuchType", "fields": {}})";
    const fs::path elsewhere = testsupport::ScratchFolder("assets-folder-elsewhere");
    const fs::path output = elsewhere / "output.txt";
    const std::string command = "cd '" + elsewhere.string() + "' && '" +
                                (copy / "build" / "app" / "runewake-asset").string() + "' check > '" +
                                output.string() + "' 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream read(output);
    const std::string text((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Broken.asset.json: unknown type 'NoSuchType'"), std::string::npos) << text;
    EXPECT_NE(text.find((copy / "assets").string() + ": 1 problem"), std::string::npos) << text;
}

} // namespace
