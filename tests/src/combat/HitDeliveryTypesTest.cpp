// Every projectile, area-effect and hit-feedback type is registered with its serialized fields in declared
// order, and the operations scene data binds are there.
#include "engine/core/SettingError.h"
#include "engine/data/reflection/SettingsCheck.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "tests/support/FieldNames.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The field lists are compared whole, so a missing, extra or moved field fails. Operations are
// looked up by name, so an extra one passes. The MProjectileBehaviour row repeats the nine fields
// of ProjectileBehaviour before its own two, so a field added to the base has to be added to both
// rows.
TEST(HitDeliveryTypes, EveryTypeHasItsFieldsInDeclaredOrderAndItsBoundOperations) {
    const struct {
        const char* type;
        std::vector<std::string> fields; // the base's first
        std::vector<std::string> operations;
    } cases[] = {
        {"ProjectileBehaviour",
         {"TargetTag", "onhitFx", "afterhitFx", "spec", "spell", "Target", "ForceSpeed", "mainPrefab",
          "_markedTargets"},
         {}},
        {"MProjectileBehaviour",
         {"TargetTag", "onhitFx", "afterhitFx", "spec", "spell", "Target", "ForceSpeed", "mainPrefab",
          "_markedTargets", "mspellcaster", "pooledobj"},
         {}},
        {"AOEBehaviour",
         {"spec", "onhitFx", "afterhitFx", "spell", "hitlayerMask", "mainPrefab", "sphreCollidder"},
         {}},
        {"AfterEffects",
         {"normaldamagePool", "critdamagePool", "impulseSource"},
         {"SpawnDamageText", "CameraShake", "GetHitPlayer"}},
        {"DamageTextBehaviour",
         {"hitType", "damageTMP", "animator", "canvas", "instancetransform", "randomizePos"},
         {}},
        {"FXPool", {"bloodAura"}, {"BloodAuraShow"}},
    };
    game::RegisterGameTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(c.type);
        // An ASSERT because info is dereferenced next; a type that is not registered therefore
        // ends the test, and later rows are not checked.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->category, engine::TypeCategory::Component);
        EXPECT_EQ(testsupport::FieldNames(*info), c.fields);
        EXPECT_FALSE(info->menu.has_value());
        for (const std::string& operation : c.operations) {
            EXPECT_NE(info->FindOperation(operation), nullptr) << operation;
        }
    }
}

// The value is written straight into a new object and the check is then run on it. NaN has its own
// row because it compares false with every number, so a plain test for "below zero" would let it
// through where -0.1 is caught.
TEST(HitDeliveryTypes, SettingsThatCannotBeUsedAreRefusedNamingTheField) {
    game::RegisterGameTypes();
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    const struct {
        const char* type;
        const char* field;
        // Rows may name float fields only, since the field's address is written through as a float
        // pointer.
        float value;
        bool refused;
    } cases[] = {
        {"DamageTextBehaviour", "randomizePos", 0.5f, false},
        {"DamageTextBehaviour", "randomizePos", -0.1f, true},
        {"DamageTextBehaviour", "randomizePos", std::numeric_limits<float>::quiet_NaN(), true},
        {"ProjectileBehaviour", "ForceSpeed", 18.0f, false},
        {"MProjectileBehaviour", "ForceSpeed", std::numeric_limits<float>::infinity(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        // Looking ForceSpeed up on MProjectileBehaviour also shows that the inherited field is
        // found, and checked, through the derived type.
        const engine::TypeInfo& type = *registry.Find(c.type);
        const std::unique_ptr<engine::Object> object = type.create();
        *static_cast<float*>(type.FindField(c.field)->address(object.get())) = c.value;
        if (c.refused) {
            EXPECT_THROW(engine::CheckSettings(type, *object), engine::SettingError);
        } else {
            EXPECT_NO_THROW(engine::CheckSettings(type, *object));
        }
    }
}

} // namespace
