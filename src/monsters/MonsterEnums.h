#pragma once
// The monsters' small enumerations.
#include <cstdint>

namespace Core::AI::Monster {

class MonsterEnums {
public:
    enum class AttackType : int32_t { Physical = 0, Magicial = 1, Karma = 2 };
};

} // namespace Core::AI::Monster
