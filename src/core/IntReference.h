#pragma once
// An integer setting: a constant (the default, 0) or a shared IntVariable. It reads as a float holding the
// integer, so values beyond 2^24 come back rounded to what a float holds.
#include "src/core/IntVariable.h"
#include "src/core/VariableReference.h"

#include <cstdint>

struct IntReference : VariableReference<int32_t, IntVariable> {
    using VariableReference::VariableReference;

    // Truncates the float reading toward zero; the one reading past the integer range (2^31, from the
    // largest integers) saturates instead of overflowing.
    operator int32_t() const;
};
