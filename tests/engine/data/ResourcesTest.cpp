/*
 * Checks how a text resource is found from a folder and a path. The outcomes are kept apart: the
 * text when a file matches, an empty optional when a well-formed path matches nothing, and
 * ArgumentError when the path itself is unacceptable. The last test goes through a loaded project
 * instead of passing the folder.
 */
#include "engine/data/project/Resources.h"

#include "DataTestTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/project/ProjectLoader.h"

#include <gtest/gtest.h>

namespace datatest {
namespace {

using engine::Resources;

const std::filesystem::path kFolder = FixtureProject() / "Resources";

TEST(ResourcesTest, TextsLoadByPathWithoutExtension) {
    EXPECT_EQ(Resources::LoadText(kFolder, "MonstersData/Goblin"),
              std::optional<std::string>("{\"Level\":3}\n"));
    EXPECT_EQ(Resources::LoadText(kFolder, "MonstersData/./Goblin"),
              Resources::LoadText(kFolder, "MonstersData/Goblin"));
    EXPECT_EQ(Resources::LoadText(kFolder, "MonstersData/Troll"), std::nullopt);
    EXPECT_EQ(Resources::LoadText(kFolder, "MonstersData/Goblin.json"), std::nullopt);
    EXPECT_EQ(Resources::LoadText(kFolder, "Elsewhere/Goblin"), std::nullopt);
}

TEST(ResourcesTest, PathsThatAreAbsoluteOrLeaveTheFolderAreRefused) {
    // "MonstersData/../../x" goes one level down and two up, so it ends outside. "." and
    // "MonstersData/" stay inside but name no file, and are refused too.
    for (const char* path : {"/etc/passwd", "../project/data/Fire.asset", "MonstersData/../../x", "..", "",
                             ".", "MonstersData/"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(Resources::LoadText(kFolder, path), engine::ArgumentError);
    }
    // The explicit length 13 (8 + 1 + 4) keeps the embedded null; without it the string would end
    // at "Monsters".
    EXPECT_THROW(Resources::LoadText(kFolder, std::string("Monsters\0Data", 13)), engine::ArgumentError);
    // Going down and back up stays inside.
    EXPECT_TRUE(Resources::LoadText(kFolder, "MonstersData/../MonstersData/Goblin").has_value());
}

TEST(ResourcesTest, TheRunningProjectsFolderIsUsed) {
    RegisterTypes();
    engine::Runtime runtime;
    engine::LoadProject(runtime, FixtureProject());
    EXPECT_EQ(Resources::Folder(), kFolder);
    EXPECT_TRUE(Resources::LoadText("MonstersData/Goblin").has_value());
}

} // namespace
} // namespace datatest
