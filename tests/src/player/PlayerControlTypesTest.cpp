/*
 * Compares a hand-written table with what the type registry reports: the base's name, the
 * serialized field names in order and the asset menu entry of each listed player type. The game's
 * types are registered first, then each row is looked up by name and checked against the
 * reflection data. Field lists shared by several types are built once above the table, so a change
 * to a common base's fields is made in one place here.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(PlayerControlTypes, EveryTypeHasItsBaseFieldsInDeclaredOrderAndMenuEntry) {
    // A row that stops after its field list leaves both menu pointers null through the member
    // defaults, which is how a type without a menu entry is written.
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
    // The dead state's own two fields go behind the eight inherited ones, because the registry
    // lists a base's fields first; the row expects ten names.
    std::vector<std::string> deadState = superState;
    deadState.insert(deadState.end(), {"deadEvent", "ismovementLocked"});
    const std::vector<std::string> subState = {"animationData", "condition", "transitions"};
    const std::vector<std::string> action = {"TotalDelay", "castDelay", "animationData", "condition"};
    // Bases are compared as registered text, so a template base is spelt with its argument, as in
    // BaseCondition<PlayerFsm>. Menu file names need not match the type: FreeSuperState is offered
    // as FreeState and GetDamageAction as GetDamage.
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
        {"FreeSuperState", "PlayerSuperState", superState, "FreeState",
         "CORE/Player/FSM/SuperState/FreeState"},
        {"CombatSuperState", "PlayerSuperState", superState, "CombatState",
         "CORE/Player/FSM/SuperState/CombatState"},
        {"DeadSuperState", "PlayerSuperState", deadState, "DeadState",
         "CORE/Player/FSM/SuperState/DeadState"},
        {"IdleState", "PlayerSubState", subState, "IdleState", "CORE/Player/FSM/SubState/IdleState"},
        {"MoveState", "PlayerSubState", subState, "MoveState", "CORE/Player/FSM/SubState/MoveState"},
        {"SubStateTable", "DataAsset", {"states"}, "SubStateTable", "CORE/SubStateTable"},
        {"SuperStateTable", "DataAsset", {"states"}, "SuperStateTable", "CORE/SuperStateTable"},
        {"FreeStateCondition",
         "PlayerCondition",
         {},
         "FreeStateCondition",
         "CORE/Player/FSM/Condition/FreeStateCondition"},
        {"CombatStateCondition",
         "PlayerCondition",
         {},
         "CombatStateCondition",
         "CORE/Player/FSM/Condition/CombatStateCondition"},
        {"DeadStateCondition",
         "PlayerCondition",
         {},
         "DeadStateCondition",
         "CORE/Player/FSM/Condition/DeadStateCondition"},
        {"IdleCondition", "PlayerCondition", {}, "IdleCondition", "CORE/Player/FSM/Condition/IdleCondition"},
        {"MoveCondition", "PlayerCondition", {}, "MoveCondition", "CORE/Player/FSM/Condition/MoveCondition"},
        {"BasicShotCondition",
         "PlayerCondition",
         {"basicShot"},
         "BasicShotCondition",
         "CORE/Player/FSM/Condition/BasicShot"},
        {"DescentTearsCondition",
         "PlayerCondition",
         {"descentTears"},
         "DescentTearsCondition",
         "CORE/Player/FSM/Condition/DescentTears"},
        {"CraftCondition",
         "PlayerCondition",
         {},
         "CraftCondition",
         "CORE/Player/FSM/Condition/CraftCondition"},
        {"GetDamageCondition",
         "PlayerCondition",
         {},
         "GetDamageCondition",
         "CORE/Player/FSM/Condition/GetDamage"},
        {"CraftAction", "PlayerAction", action, "CraftAction", "CORE/Player/FSM/Action/CraftAction"},
        {"GetDamageAction", "PlayerAction", action, "GetDamage", "CORE/Player/FSM/Action/GetDamage"},
        {"ThirdPersonController",
         "Component",
         {"MoveSpeed", "SprintSpeed", "RotationSmoothTime", "SpeedChangeRate", "CameraFollowTarget",
          "TopClamp", "BottomClamp", "CameraAngleOverride", "LockCameraPosition", "ismovementLocked"}},
        {"PlayerController", "Component", {"agent", "animator"}},
    };
    // Registration comes before the first lookup, since the rows are found by their registered
    // names.
    game::RegisterGameTypes();
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = registry.Find(c.type);
        // Fatal, because info is dereferenced right below; a missing type therefore ends the test
        // and the rows after it go unchecked.
        ASSERT_NE(info, nullptr);
        // A type placed directly on an engine root has a null base, so its category supplies the
        // name: PlayerController yields "Component" and SubStateTable yields "DataAsset".
        EXPECT_EQ(
            info->base == nullptr
                ? std::string(info->category == engine::TypeCategory::Component ? "Component" : "DataAsset")
                : info->base->name,
            c.base);
        // Whole vectors are compared, so a field that is moved, renamed, added or dropped fails
        // here, not just a missing one.
        EXPECT_EQ(testsupport::FieldNames(*info), c.fields);
        // The absence of a menu entry is checked too: a type that gains one must have its row
        // extended.
        if (c.fileName == nullptr) {
            EXPECT_FALSE(info->menu.has_value());
        } else {
            // Fatal, because the optional is dereferenced in the next lines and that is undefined
            // when it is empty.
            ASSERT_TRUE(info->menu.has_value());
            EXPECT_EQ(info->menu->fileName, c.fileName);
            EXPECT_EQ(info->menu->menuPath, c.menuPath);
            // The menu order is the same for each entry, so it is a constant here and not a column
            // of the table.
            EXPECT_EQ(info->menu->order, 1);
        }
    }
}

} // namespace
