// Every game-flow type is registered with its serialized fields in declared order.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The lists are compared as vectors, so a field that is missing, added or moved fails its row.
// GameManager is expected to have no serialized fields at all.
TEST(GameFlowTypes, EveryTypeHasItsFieldsInDeclaredOrder) {
    const struct {
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"GameManager", {}},
        {"SceneControl", {"transitionDelay", "transitionObj"}},
        {"AudioManager",
         {"fireball", "meteor", "hopestrike", "descentTears", "basicShot", "levelUp", "death", "review",
          "sword"}},
        {"CanvasFaceCamera", {"canvas"}},
        {"UILookCamera", {"_canvas", "updateInterval", "timer"}},
        {"ImageFillSetter", {"Variable", "Min", "Max", "Image"}},
    };
    game::RegisterGameTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(c.type);
        // The lookup gives null for an unknown name, and the lines below dereference the result,
        // so the test has to stop here.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->category, engine::TypeCategory::Component);
        const std::vector<std::string> fields = testsupport::FieldNames(*info);
        EXPECT_EQ(fields, c.fields);
    }
    // Scene data refers to this operation by its name, so renaming it in the registration would
    // break the binding even though the code still compiles.
    const engine::TypeInfo* fill = engine::TypeRegistry::Instance().Find("ImageFillSetter");
    ASSERT_NE(fill, nullptr);
    EXPECT_NE(fill->FindOperation("FillHPBar"), nullptr) << "scene data binds it";
}

} // namespace
