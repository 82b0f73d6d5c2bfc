/*
 * Builds on the shared number base, registering its fields and operations before adding a menu
 * entry.
 */
#pragma once
// A shared integer asset.
#include "src/core/NumberVariable.h"

#include <cstdint>

class IntVariable : public NumberVariable<int32_t, IntVariable> {
public:
    static void Reflect(engine::TypeBuilder<IntVariable>& type) {
        NumberVariable::Reflect(type);
        type.Menu("IntVariable", "Variables/Int");
    }
};
