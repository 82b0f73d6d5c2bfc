// Every spawning, targeting and monster-caster type is registered with its serialized fields in declared
// order.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Both tests here walk a table of cases: they register the game's types, look each one up by its
// name string in the type registry, and compare what is found with the row. A type whose
// serialized fields change needs its row changed too.
TEST(SpawningTypes, EveryTypeHasItsFieldsInDeclaredOrder) {
    const struct {
        const char* type;
        engine::TypeCategory category;
        std::vector<std::string> fields;
    } cases[] = {
        {"MPooledObj", engine::TypeCategory::Component, {"lifeTime"}},
        {"MonsterObjPool",
         engine::TypeCategory::Component,
         {"spawnTime", "initTime", "objectToPool", "spawnList"}},
        {"MonsterPoolSpawnInfo", engine::TypeCategory::Record, {"spawnLevel", "spawnPoint", "monsterPool"}},
        {"MonsterFactory", engine::TypeCategory::Component, {"monsterPools"}},
        {"AICaptain", engine::TypeCategory::Component, {"_brain", "levelUpEvent"}},
        {"Brain", engine::TypeCategory::Component, {"stateMachine", "GethitTarget"}},
        {"MeleeSpellCaster",
         engine::TypeCategory::Component,
         {"spec", "castRoot", "onhitFx", "afterhitFx", "hitFx"}},
    };
    // Registration has to come before the lookups below, which read the shared registry instance.
    game::RegisterGameTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(c.type);
        // A missing type ends the whole test here, before info is dereferenced, so the rows after
        // it go unchecked.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->category, c.category);
        // Comparing whole vectors checks count, spelling and order at once: MonsterObjPool with
        // initTime ahead of spawnTime would fail, as would an extra field.
        EXPECT_EQ(testsupport::FieldNames(*info), c.fields);
    }
}

// Scene data, animation moments and the level-up call these by name.
TEST(SpawningTypes, TheOperationsCalledByNameAreRegistered) {
    // MeleeSpellCaster has a row of its own for CastEvilMageProjectile, since each lookup goes
    // through the named type's own info.
    const struct {
        const char* type;
        const char* operation;
        engine::ArgumentKind argument;
    } cases[] = {
        {"AICaptain", "LevelUpPlayer", engine::ArgumentKind::None},
        {"MonsterFactory", "SpawnPool", engine::ArgumentKind::Int32},
        {"MonsterSpellCaster", "CastEvilMageProjectile", engine::ArgumentKind::None},
        {"MeleeSpellCaster", "HitTarget", engine::ArgumentKind::None},
        {"MeleeSpellCaster", "CastEvilMageProjectile", engine::ArgumentKind::None},
    };
    game::RegisterGameTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.operation);
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(c.type);
        ASSERT_NE(info, nullptr);
        // The lookup takes the argument kind along with the name, so SpawnPool is asked for with
        // Int32, the level it is given. A null result fails only this row, and the loop goes on.
        EXPECT_NE(info->FindOperation(c.operation, c.argument), nullptr);
    }
}

} // namespace
