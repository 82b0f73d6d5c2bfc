#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(PlayerControlTypes, EveryTypeHasItsBaseFieldsInDeclaredOrderAndMenuEntry) {
    struct Case {
        const char* type;
        const char* base;
        std::vector<std::string> fields; // the base's first
        const char* fileName = nullptr;  // null: no asset menu entry
        const char* menuPath = nullptr;
    };
    const std::vector<std::string> superState = {"_name",        "animationData", "actions",
                                                 "condition",    "transitions",   "subStates",
                                                 "activeStates", "inactiveStates"};
    const std::vector<std::string> action = {"TotalDelay", "castDelay", "animationData", "condition"};
    const Case cases[] = {
        {"PlayerFsm",
         "StateMachine",
         {"animator", "animHandler", "currentStateStatus", "currentAbilityStatus", "superStates",
          "currentSuperState", "AwaitingState", "CurrentTarget"}},
        {"PlayerAnimHandler",
         "AnimationHandler",
         {"animator", "basicShotName", "idleName", "moveName", "speedName", "deathName", "basicattackSpeed",
          "mindblowName", "descenttearsName", "hopefallName", "mindblowattackSpeed",
          "descenttearsattackSpeed", "hopefallattackSpeed"}},
        {"PlayerCondition", "BaseCondition<PlayerFsm>", {}},
        {"PlayerAction", "BaseAction<PlayerFsm>", action},
        {"PlayerSubState", "SubState<PlayerFsm>", {"animationData", "condition", "transitions"}},
        {"PlayerSuperState", "SuperState<PlayerFsm>", superState},
    };
    game::RegisterGameTypes();
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = registry.Find(c.type);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->base, nullptr);
        EXPECT_EQ(info->base->name, c.base);
        EXPECT_EQ(testsupport::FieldNames(*info), c.fields);
        if (c.fileName == nullptr) {
            EXPECT_FALSE(info->menu.has_value());
        } else {
            ASSERT_TRUE(info->menu.has_value());
            EXPECT_EQ(info->menu->fileName, c.fileName);
            EXPECT_EQ(info->menu->menuPath, c.menuPath);
            EXPECT_EQ(info->menu->order, 1);
        }
    }
}

} // namespace
