#pragma once
// The one shared random generator. Every draw in the game goes through it, so a seed fixes the game.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // A whole number in [min, max); min when the two are equal. With max below min: in (max, min].
    int32_t Range(int32_t min, int32_t max);
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float Value();
    uint32_t NextUInt();
    // How a raw draw becomes a float in [0, 1]: the top 24 bits over 2^24 - 1 steps.
    static float UnitFromBits(uint32_t bits);

private:
    uint32_t Below(uint32_t bound); // uniform in [0, bound), bound > 0
    uint32_t state_[4];
};

} // namespace engine
