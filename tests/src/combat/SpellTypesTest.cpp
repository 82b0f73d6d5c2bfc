/*
 * Checks what the type registry holds for the spell classes, their button and their caster,
 * without creating any of them. Type registers the game types and looks one up by name; the tests
 * then compare its own fields, its menu entry and its callable operations with fixed expectations.
 * A renamed, moved or reordered field therefore fails here, before data that refers to it by name
 * is involved.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Registering on each call lets every test run alone and in any order, and means that registration
// has to tolerate being repeated. An unknown name throws, which fails the test with that name
// instead of binding a reference to null.
const engine::TypeInfo& Type(const char* name) {
    game::RegisterGameTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(name);
    if (type == nullptr) {
        throw std::runtime_error(std::string("not registered: ") + name);
    }
    return *type;
}

// The vectors are compared whole, so a missing, extra or swapped name fails the row.
TEST(SpellTypes, EveryTypeListsItsOwnSettingsInDeclaredOrder) {
    const Names spell = {"attackMultiplier",
                         "isCooldown",
                         "attackRange",
                         "CastEvent",
                         "PrepareEvent",
                         "OnHit",
                         "attackspeedAnimationHash",
                         "animLayer",
                         "attackSpeed",
                         "damageonHit",
                         "attackDamage",
                         "exactattackDamage",
                         "critChance",
                         "critRate",
                         "castdelayDivider",
                         "onHitFx",
                         "afterHitFx",
                         "damageoverMS",
                         "lifeTime",
                         "_cooldown"};
    // An empty list means that the type adds no field of its own. HopeFall, for example, gets
    // areaFX from AOE, so the name appears in the AOE row and not in its own.
    const struct {
        const char* type;
        Names own;
    } cases[] = {
        {"Damage", {"Min", "Max"}},
        {"Spell", spell},
        {"SingleTarget", {}},
        {"AOE", {"attackRadius", "isAim", "AimDescentTearsEvent", "areaIndicator", "areaFX"}},
        {"BasicShot", {}},
        {"MindBlow", {"ismovementLocked"}},
        {"HopeFall", {}},
        {"DescentTears", {"ismovementLocked"}},
        {"BloodRitual", {}},
        {"PowerUp", {}},
        {"SpellButton", {"mindblowMask", "mindblowTimer", "button"}},
        {"SpellCaster",
         {"spells", "isAim", "descentTears", "hopefall", "mindBlow", "basicshot", "mindblowButton",
          "descenttearsButton", "hopefallButton", "mainCamera", "groundLayer", "iceshotPool", "basicshotPool",
          "righthandRoot", "lefthandRoot", "middleRoot", "staffRoot", "aimoutofRange"}},
    };
    for (const auto& c : cases) {
        const engine::TypeInfo& type = Type(c.type);
        Names own;
        for (const engine::FieldInfo& field : type.ownFields) {
            own.push_back(field.name);
        }
        EXPECT_EQ(own, c.own) << c.type;
    }
    // A spell's whole list starts with the action's.
    const Names all = testsupport::FieldNames(Type("DescentTears"));
    // Fatal on purpose: with fewer than four names, begin() + 4 below would go past the end of the
    // vector.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(Names(all.begin(), all.begin() + 4),
              (Names{"TotalDelay", "castDelay", "animationData", "condition"}));
}

TEST(SpellTypes, TheFourSpellsHaveTheirMenuEntriesAndTheOthersNone) {
    const struct {
        const char* type;
        // The paths are written out because they follow no single pattern: BasicShot sits under an
        // extra FSM level that the other three lack.
        const char* menuPath;
    } cases[] = {{"BasicShot", "CORE/Player/FSM/Spell/BasicShot"},
                 {"MindBlow", "CORE/Player/Spell/MindBlow"},
                 {"HopeFall", "CORE/Player/Spell/HopeFall"},
                 {"DescentTears", "CORE/Player/Spell/DescentTears"}};
    for (const auto& c : cases) {
        const engine::TypeInfo& type = Type(c.type);
        // An empty optional must not be dereferenced, so a missing entry ends the test here.
        ASSERT_TRUE(type.menu.has_value()) << c.type;
        EXPECT_EQ(type.menu->fileName, c.type);
        EXPECT_EQ(type.menu->menuPath, c.menuPath);
        EXPECT_EQ(type.menu->order, 1);
    }
    for (const char* name : {"Spell", "SingleTarget", "AOE", "BloodRitual", "PowerUp"}) {
        EXPECT_FALSE(Type(name).menu.has_value()) << name;
    }
}

// An operation is found by its name together with its argument kind, so changing a method's
// parameter breaks the lookup just as a rename does. Only the lookup is tested; nothing is called.
TEST(SpellTypes, DataCallsTheSpellsWithThePlayersDriverAndTheCasterByName) {
    for (const char* name : {"BasicShot", "MindBlow", "HopeFall", "DescentTears"}) {
        const engine::OperationInfo* call = Type(name).FindOperation("Call", engine::ArgumentKind::Object);
        ASSERT_NE(call, nullptr) << name;
    }
    EXPECT_NE(Type("DescentTears").FindOperation("Aim", engine::ArgumentKind::Object), nullptr);
    for (const char* operation : {"UpdateSpells", "ResetAim", "CastIceShotLeftHand", "CastIceShotRightHand",
                                  "CastHopeStrikeProjectile", "CastIceShotBothHand", "CastBasicShot"}) {
        // These take no argument, unlike Call and Aim, which receive an object. A missing one is
        // reported and the loop goes on to the next.
        EXPECT_NE(Type("SpellCaster").FindOperation(operation, engine::ArgumentKind::None), nullptr)
            << operation;
    }
}

} // namespace
