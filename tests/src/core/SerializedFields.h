/*
 * Gives tests a way to reach a component's or asset's settings by field name. The setters and the
 * getter go through SerializedField, which finds the owner's type information and then the named
 * field, and the field turns the owner's address into the address of the setting.
 */
#pragma once
// Sets private serialized settings the way loaded data does: through the type registry.
#include "engine/core/Object.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_support {

// Registers a type that only tests define, once per test program.
template <typename T, typename Base>
void RegisterTestType(const char* name) {
    game::RegisterGameTypes();
    // Skips a type that is already known, so several tests in one program may ask for the same
    // one.
    if (engine::TypeRegistry::Instance().Of<T>() == nullptr) {
        engine::TypeRegistry::Instance().Register<T, Base>(name);
    }
}

inline const engine::FieldInfo& SerializedField(engine::Object& owner, std::string_view name) {
    game::RegisterGameTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().TypeOf(owner);
    const engine::FieldInfo* field = type != nullptr ? type->FindField(name) : nullptr;
    // An unregistered owner type and a misspelt field name both end here, as an exception because
    // a function returning a reference has nothing else to give back.
    if (field == nullptr) {
        throw std::logic_error("no serialized field " + std::string(name));
    }
    return *field;
}

inline void SetReference(engine::Object& owner, std::string_view name, engine::Object* target) {
    const engine::FieldInfo& field = SerializedField(owner, name);
    // A failed ASSERT leaves only this function, so the calling test carries on after the failure
    // is recorded.
    ASSERT_EQ(field.kind, engine::FieldKind::Reference);
    ASSERT_TRUE(field.reference.set(field.address(&owner), target));
}

// V must be exactly the field's stored type, as the address is untyped and nothing is converted.
// For a float field pass 2.0f, since a plain 2 would deduce int.
template <typename V>
void SetValue(engine::Object& owner, std::string_view name, V value) {
    const engine::FieldInfo& field = SerializedField(owner, name);
    *static_cast<V*>(field.address(&owner)) = value;
}

// V cannot be deduced from the arguments, so callers spell it out, as in GetValue<float>(owner,
// name).
template <typename V>
V GetValue(engine::Object& owner, std::string_view name) {
    const engine::FieldInfo& field = SerializedField(owner, name);
    return *static_cast<const V*>(field.address(&owner));
}

} // namespace testing_support
