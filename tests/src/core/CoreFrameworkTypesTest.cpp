#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(CoreFrameworkTypes, EveryTypeHasItsFieldsInDeclaredOrderAndItsMenuEntry) {
    struct Case {
        const char* type;
        std::vector<std::string> fields; // the base's first
        const char* fileName = nullptr;  // null: no asset menu entry
        const char* menuPath = nullptr;
    };
    const Case cases[] = {
        {"DamageInfo", {"HitType", "Amount", "Target"}},
        {"AimSpellVariables", {"AttackRange", "AttackRadius"}},
        {"MonsterDeadInfo", {"exp", "position"}},
        {"AnimationData", {"CallType"}},
        {"StateMachine", {}},
        {"AnimationHandler",
         {"animator", "basicShotName", "idleName", "moveName", "speedName", "deathName", "basicattackSpeed"}},
    };
    game::RegisterGameTypes();
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = registry.Find(c.type);
        ASSERT_NE(info, nullptr);
        std::vector<std::string> fields;
        for (const engine::FieldInfo* field : info->AllFields()) {
            fields.push_back(field->name);
        }
        EXPECT_EQ(fields, c.fields);
        if (c.fileName == nullptr) {
            EXPECT_FALSE(info->menu.has_value());
        } else {
            ASSERT_TRUE(info->menu.has_value());
            EXPECT_EQ(info->menu->fileName, c.fileName);
            EXPECT_EQ(info->menu->menuPath, c.menuPath);
        }
    }
}

} // namespace
