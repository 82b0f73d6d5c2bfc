#pragma once
// The keys of the game's sound effects. Explosion and Jump have no clip behind them.
#include <cstdint>

enum class AudioType : int32_t {
    Fireball = 0,
    Meteor = 1,
    Sword = 2,
    HopeStrikeCast = 3,
    DescentTearsCast = 4,
    BasicShot = 5,
    LevelUp = 6,
    Death = 7,
    Review = 8,
    Explosion = 9,
    Jump = 10,
};
