#pragma once
// The level-up chain's two calls into the monster side, which the player code does not include: the
// captain's "LevelUpPlayer" (it raises the level-up notification) and the factory's "SpawnPool" (the new
// level's monster groups). Each is the registered operation of that name on the single-instance service of
// the registered type "AICaptain" or "MonsterFactory", found or made as the service's own Instance would.
#include <cstdint>

namespace Core::Player::Data {

class LevelUpServices {
public:
    LevelUpServices() = delete;

    static void LevelUpPlayer();
    static void SpawnPool(int32_t level);
};

} // namespace Core::Player::Data
