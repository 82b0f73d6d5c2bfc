/*
 * Converts back to an integer: 2147483647 reads as 2147483648.0f, which int32_t cannot hold.
 */
#include "src/core/IntReference.h"

#include <limits>

IntReference::operator int32_t() const {
    const float reading = Value();
    if (reading >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(reading);
}
