#pragma once
// A float setting: a constant (the default, 0) or a shared FloatVariable.
#include "src/core/FloatVariable.h"
#include "src/core/VariableReference.h"

struct FloatReference : VariableReference<float, FloatVariable> {
    using VariableReference::VariableReference;

    operator float() const { return Value(); }
};
