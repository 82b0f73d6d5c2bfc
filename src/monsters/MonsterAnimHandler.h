#pragma once
// The monster's animation keys: its states use MoveHash, BasicShotHash and DeathHash.
#include "src/core/AnimationHandler.h"

namespace Core::AI {

class MonsterAnimHandler : public AnimationHandler {};

} // namespace Core::AI
