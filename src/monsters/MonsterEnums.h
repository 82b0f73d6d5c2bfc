/*
 * Names the attack kinds and their range; a kind added after Karma (2) must also become the upper
 * end in EnumRangeOf.
 */
#pragma once
// The monsters' small enumerations.
#include "engine/core/EnumRange.h"

#include <cstdint>

namespace Core::AI::Monster {

class MonsterEnums {
public:
    enum class AttackType : int32_t { Physical = 0, Magicial = 1, Karma = 2 };
    friend constexpr engine::EnumRange<AttackType> EnumRangeOf(AttackType) {
        return {AttackType::Physical, AttackType::Karma};
    }
};

} // namespace Core::AI::Monster
