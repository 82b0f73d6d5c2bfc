/*
 * Writes a shared flag either from a plain value or from another flag, copying the value once
 * without linking the two.
 */
#include "src/core/BoolVariable.h"

#include "engine/core/Error.h"

void BoolVariable::SetValue(bool newValue) {
    value = newValue;
}

void BoolVariable::SetValue(const BoolVariable* other) {
    // Checked before anything is written, so a null argument leaves this flag unchanged.
    if (other == nullptr) {
        throw engine::ArgumentError(GetName() + ".SetValue: the other variable is not set");
    }
    value = other->value;
}

void BoolVariable::Reflect(engine::TypeBuilder<BoolVariable>& type) {
    // The casts pick one overload each, since the bare name would be ambiguous.
    type.Field("value", &BoolVariable::value)
        .Operation("SetValue", static_cast<void (BoolVariable::*)(bool)>(&BoolVariable::SetValue))
        .Operation("SetValue",
                   static_cast<void (BoolVariable::*)(const BoolVariable*)>(&BoolVariable::SetValue))
        .Menu("BoolVariable", "Variables/Bool");
}
