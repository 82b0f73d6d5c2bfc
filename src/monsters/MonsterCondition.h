#pragma once
// The base of the monsters' conditions. An asset of this class itself never lets a state in or out.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/BaseCondition.h"
#include "src/monsters/MonsterFSM.h"

namespace Core::AI::BASE {

class MonsterCondition : public Core::FSM::BaseCondition<Core::FSM::MonsterFSM> {};

} // namespace Core::AI::BASE
