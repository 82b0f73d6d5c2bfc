#pragma once
// The base of FloatReference and IntReference: a setting that is either a constant typed into the
// component (the default) or a shared variable asset. Both read as a float.
#include "engine/core/Error.h"
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"

#include <string>

template <typename TValue, typename TVariable>
struct VariableReference {
    VariableReference() = default;
    explicit VariableReference(TValue value) : ConstantValue(value) {}

    bool UseConstant = true;
    TValue ConstantValue{};
    engine::Handle<TVariable> Variable;

    // The selected value as a float. Switched to a variable that is not set, it is an error.
    float Value() const {
        if (UseConstant) {
            return static_cast<float>(ConstantValue);
        }
        const TVariable* variable = Variable.Get();
        if (variable == nullptr) {
            throw engine::MissingReferenceError(
                std::string("a reference that reads its Variable has none: it ") +
                (Variable.IsEmpty() ? "is not set" : "was destroyed"));
        }
        return static_cast<float>(variable->value);
    }

    template <typename TSelf>
    static void Reflect(engine::TypeBuilder<TSelf>& type) {
        type.Field("UseConstant", &VariableReference::UseConstant)
            .Field("ConstantValue", &VariableReference::ConstantValue)
            .Field("Variable", &VariableReference::Variable);
    }
};
