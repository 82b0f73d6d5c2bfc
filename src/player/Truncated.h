#pragma once
// Float to 32-bit integer toward zero, saturating: the game's products of multipliers can leave the 32-bit
// range (a requirement compounding level after level), and a plain conversion would then be undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Core::Player {

// Values at or past either end of the range, and infinities, give that end; not-a-number gives the
// largest value, so a broken product never reads as a small one.
inline int32_t TruncatedToInt32(float value) {
    constexpr float kUpper = 2147483648.0f; // 2^31, the first float past the range
    if (std::isnan(value) || value >= kUpper) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -kUpper) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace Core::Player
