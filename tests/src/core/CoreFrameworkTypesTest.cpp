/*
 * Compares the registered description of the game's types with a table written out by hand. After
 * registration, the test looks up a row's type by name, compares its field names as an ordered
 * list, and then compares its asset menu entry or checks that it has none. Renaming, adding,
 * removing or reordering a field of a listed type therefore means changing its row as well.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(CoreFrameworkTypes, EveryTypeHasItsFieldsInDeclaredOrderAndItsMenuEntry) {
    // The type name is the lookup key and can differ from the menu's file name: OnHitEvent is
    // registered under that name but its entry says GameEventOnHit.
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
        {"MonsterSpellCaster", {"spec", "castRoot"}},
        {"GameEvent", {}, "GameEvent", "Events/Game Event "},
        {"GameEventListener", {"Event", "Response"}},
        {"GameEventInt", {}, "GameEventInt", "Events/GameEvent/GameEventInt"},
        {"IntGameEventListener", {"GameEvent", "Response"}},
        {"MonsterDeadEvent", {}, "MonsterDeadEvent", "Events/GameEvent/MonsterDeadEvent"},
        {"MonsterDeadListener", {"GameEvent", "Response"}},
        {"OnHitEvent", {}, "GameEventOnHit", "Events/GameEvent/OnHit"},
        {"OnHitListener", {"GameEvent", "Response"}},
        {"AimSpellEvent", {}, "AimSpellEvent", "Events/GameEvent/AimSpell"},
        {"AimSpellListener", {"GameEvent", "Response"}},
        {"BoolVariable", {"value"}, "BoolVariable", "Variables/Bool"},
        {"FloatVariable", {"value", "OnValueChanged"}, "FloatVariable", "Variables/Float"},
        {"IntVariable", {"value", "OnValueChanged"}, "IntVariable", "Variables/Int"},
        {"FloatReference", {"UseConstant", "ConstantValue", "Variable"}},
        {"IntReference", {"UseConstant", "ConstantValue", "Variable"}},
        {"UnitHealth", {"HP", "ResetHP", "StartingHP", "DamageEvent", "damage", "DeathEvent"}},
        {"PooledObject", {"lifeTime"}},
        {"ObjectPool", {"poolSize", "objectToPool"}},
        {"PoolFactory", {"basicshotPool"}},
        {"MPooledProjectile", {"lifeTime"}},
        {"MonsterProjectilePool", {"poolSize", "objectToPool"}},
        {"GeneralFunctions",
         {"mainCamera", "canvasRect", "landscapeCanvasScale", "landscapeCanvasPosition",
          "portraitCanvasScale", "portraitCanvasPosition"}},
    };
    // Has to come before the lookups, which search the registry by name.
    game::RegisterGameTypes();
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = registry.Find(c.type);
        // The pointer is dereferenced next, so a missing type ends the whole test here and the
        // rows after it are not checked.
        ASSERT_NE(info, nullptr);
        const std::vector<std::string> fields = testsupport::FieldNames(*info);
        // Comparing whole vectors covers names, order and count together; a type listed with {}
        // must have no fields.
        EXPECT_EQ(fields, c.fields);
        if (c.fileName == nullptr) {
            EXPECT_FALSE(info->menu.has_value());
        } else {
            // Stops before an absent entry is read.
            ASSERT_TRUE(info->menu.has_value());
            EXPECT_EQ(info->menu->fileName, c.fileName);
            // The path must match to the last character, including the space that ends GameEvent's
            // "Events/Game Event ".
            EXPECT_EQ(info->menu->menuPath, c.menuPath);
        }
    }
}

} // namespace
