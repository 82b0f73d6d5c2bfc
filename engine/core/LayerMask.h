#pragma once
// A set of object layers, one bit per layer (bit n selects layer n). Its own type, so that data files may
// write a mask as a list of layer names as well as a number; it converts to and from its 32-bit value.
#include <cstdint>

namespace engine {

struct LayerMask {
    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }
    constexpr LayerMask& operator|=(uint32_t bits) {
        value |= bits;
        return *this;
    }
    constexpr LayerMask& operator&=(uint32_t bits) {
        value &= bits;
        return *this;
    }

    uint32_t value = 0;
};
static_assert(sizeof(LayerMask) == sizeof(uint32_t), "a mask is stored as its 32-bit value");

} // namespace engine
