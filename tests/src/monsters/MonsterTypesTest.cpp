// Every monster type is registered with its serialized fields in declared order, under its base, with the
// asset menu entry the editor shows.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(MonsterTypes, EveryTypeHasItsFieldsBaseAndMenuEntry) {
    const std::vector<std::string> superState{"_name",        "animationData",  "actions",
                                              "condition",    "transitions",    "subStates",
                                              "activeStates", "availableStates"};
    const std::vector<std::string> subState{"animationData", "condition"};
    const std::vector<std::string> point{"BasePoints", "effectedBonus", "CpMultiplier", "ExactValue",
                                         "CombatPowerGiven"};
    const std::vector<std::string> record{"Exp",
                                          "expgivenMultiplier",
                                          "dropChance",
                                          "attackType",
                                          "areaRadius",
                                          "_name",
                                          "spec",
                                          "runSpeed",
                                          "walkSpeed",
                                          "attackFrequency",
                                          "Level",
                                          "Weapon",
                                          "AttackRange",
                                          "stats",
                                          "CombatPower",
                                          "hitsToKillPlayer",
                                          "gethitsToDeath",
                                          "saveFolder"};
    const struct {
        const char* type;
        const char* base;
        std::vector<std::string> fields;
        const char* fileName = nullptr; // null: no asset menu entry
        const char* menuPath = nullptr;
    } cases[] = {
        {"MonsterFSM", "StateMachine", {"animator", "superStates", "currentSuperState", "AwaitingState"}},
        {"MonsterAnimHandler",
         "AnimationHandler",
         {"animator", "basicShotName", "idleName", "moveName", "speedName", "deathName", "basicattackSpeed"}},
        {"MonsterSuperState", "SuperState<MonsterFSM>", superState},
        {"MonsterFreeSuperState", "MonsterSuperState", superState, "MonsterFreeState",
         "AI/FSM/SuperState/MonsterFreeState"},
        {"MonsterCombatSuperState", "MonsterSuperState", superState, "MonsterCombatState",
         "AI/FSM/SuperState/MonsterCombatState"},
        {"MonsterDeadSuperState", "MonsterSuperState",
         [&] {
             auto fields = superState;
             fields.push_back("deadEvent");
             return fields;
         }(),
         "MonsterDeadState", "AI/FSM/SuperState/MonsterDeadState"},
        {"MonsterSubState", "SubState<MonsterFSM>", subState},
        {"MonsterIdleState", "MonsterSubState", subState, "MonsterIdleState",
         "AI/FSM/SubState/MonsterIdleState"},
        {"MonsterChaseState", "MonsterSubState", subState, "MonsterChaseState",
         "AI/FSM/SubState/MonsterChaseState"},
        {"MonsterFightState", "MonsterSubState", subState, "MonsterFightState",
         "AI/FSM/SubState/MonsterFightState"},
        {"MonsterReturnBaseState", "MonsterSubState", subState, "MonsterReturnBaseState",
         "AI/FSM/SubState/MonsterReturnBaseState"},
        {"MonsterCondition", "BaseCondition<MonsterFSM>", {}},
        {"MonsterFreeCondition",
         "MonsterCondition",
         {},
         "MonsterFreeCondition",
         "AI/FSM/Condition/MonsterFreeCondition"},
        {"MonsterCombatCondition",
         "MonsterCondition",
         {},
         "MonsterCombatCondition",
         "AI/FSM/Condition/MonsterCombatCondition"},
        {"MonsterDeadCondition",
         "MonsterCondition",
         {},
         "MonsterDeadCondition",
         "AI/FSM/Condition/MonsterDeadCondition"},
        {"MonsterIdleCondition",
         "MonsterCondition",
         {},
         "MonsterIdleCondition",
         "AI/FSM/Condition/MonsterIdleCondition"},
        {"MonsterChaseCondition",
         "MonsterCondition",
         {},
         "MonsterChaseCondition",
         "AI/FSM/Condition/MonsterChaseCondition"},
        {"MonsterFightCondition",
         "MonsterCondition",
         {},
         "MonsterFightCondition",
         "AI/FSM/Condition/MonsterFightCondition"},
        {"MonsterReturnBaseCondition",
         "MonsterCondition",
         {},
         "MonsterReturnBaseCondition",
         "AI/FSM/Condition/MonsterReturnBaseCondition"},
        {"MonsterAction",
         "BaseAction<MonsterFSM>",
         {"TotalDelay", "castDelay", "animationData", "condition"}},
        {"MAttackAction",
         "MonsterAction",
         {"TotalDelay", "castDelay", "animationData", "condition"},
         "CraftAction",
         "AI/FSM/Action/MAttackAction"},
        {"Monster",
         "Component",
         {"_canvas", "distanceToPlayer", "health", "currenthealth", "healthbar", "TmpName", "TmpLevel",
          "_name", "skinnedMesh", "bonePoint", "transformCenter", "folderName"}},
        {"Monster.TransformCenterInfo", nullptr, {"Size", "BonePoint"}},
        {"MonsterEventHandler", "Component", {}},
        {"MonsterBaseData", "DataAsset", record},
        {"MeleeMonsterBase", "MonsterBaseData", record, "MeleeMonster", "CORE/Monster/Data/Melee"},
        {"MonsterBaseData.Stats",
         nullptr,
         {"Vitality", "DeffencePoint", "MagicResist", "Haste", "Strength", "Inteligence", "Accuracy",
          "Agility"}},
        {"MonsterBaseData.StatPoint", nullptr, point},
        {"MonsterBaseData.NewMonster", nullptr, {"basedata"}},
        {"EffectedBonus",
         "DataAsset",
         {"Name", "Multiplier", "value"},
         "EffectedBonus",
         "SO/CORE/MONSTER/STAT/EFFECTEDBONUS"},
        {"StatBase",
         "DataAsset",
         {"BaseValue", "Value", "effectedBonus", "CpMultiplier", "CombatPowerGiven", "BonusValue"},
         "NewStat",
         "SO/CORE/MONSTER/STAT"},
    };
    game::RegisterGameTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(c.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(testsupport::FieldNames(*info), c.fields);
        if (c.base == nullptr) {
            EXPECT_EQ(info->category, engine::TypeCategory::Record);
        } else {
            ASSERT_NE(info->base, nullptr);
            EXPECT_EQ(info->base->name, c.base);
        }
        EXPECT_EQ(info->menu.has_value(), c.fileName != nullptr);
        if (info->menu && c.fileName != nullptr) {
            EXPECT_EQ(info->menu->fileName, c.fileName);
            EXPECT_EQ(info->menu->menuPath, c.menuPath);
        }
    }
}

} // namespace
