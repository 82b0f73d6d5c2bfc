#pragma once
// A shared float asset (the combat-power multipliers and other tuning numbers).
#include "src/core/NumberVariable.h"

class FloatVariable : public NumberVariable<float, FloatVariable> {
public:
    static void Reflect(engine::TypeBuilder<FloatVariable>& type) {
        NumberVariable::Reflect(type);
        type.Menu("FloatVariable", "Variables/Float");
    }
};
