/*
 * Expands a 64-bit seed into four 32-bit words of state and draws numbers from them. NextUInt
 * returns one value and moves the state on, and the other draws are built on it, so results depend
 * on the seed and the order of calls. An integer range with equal ends draws nothing, while a
 * float range takes one draw whatever its ends.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

// xoshiro128**: small, fast, and the same on every platform (std distributions are not).
void Random::Seed(uint64_t seed) {
    const uint64_t a = SplitMix(seed);
    const uint64_t b = SplitMix(seed);
    state_[0] = static_cast<uint32_t>(a);
    state_[1] = static_cast<uint32_t>(a >> 32);
    state_[2] = static_cast<uint32_t>(b);
    state_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

uint32_t Random::Below(uint32_t bound) {
    // Lemire's multiply-and-reject: unbiased, one draw in the usual case.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * bound;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < bound) {
        // The negation wraps to 2^32 - bound, so this is 2^32 mod bound. For bound 10 it is 6, and
        // a low half of 0 to 5 is drawn again.
        const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

int32_t Random::Range(int32_t min, int32_t max) {
    // Taken in 64 bits, as the distance can reach 2^32 - 1, too wide for int32_t.
    const int64_t span = static_cast<int64_t>(max) - min;
    if (span == 0) {
        return min;
    }
    if (span > 0) {
        return static_cast<int32_t>(min + static_cast<int64_t>(Below(static_cast<uint32_t>(span))));
    }
    // Counts down from min: Range(5, 2) has span -3 and gives 5, 4 or 3.
    return static_cast<int32_t>(min - static_cast<int64_t>(Below(static_cast<uint32_t>(-span))));
}

float Random::UnitFromBits(uint32_t bits) {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float Random::Value() {
    return UnitFromBits(NextUInt());
}

float Random::Range(float min, float max) {
    const float t = Value();
    // Adding (max - min) back to min can round to a neighbour of max, so the top end is returned
    // as it is.
    if (t == 1.0f) {
        return max;
    }
    return min + (max - min) * t;
}

} // namespace engine
