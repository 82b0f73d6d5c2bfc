#pragma once
// A monster standing at home: entering and leaving only join and leave the running list.
#include "src/monsters/MonsterSubState.h"

namespace Core::AI::States::SubState {

class MonsterIdleState : public ::MonsterSubState {};

} // namespace Core::AI::States::SubState
