#pragma once
// The super state of a monster that is not fighting: it idles at home or walks back there.
#include "src/monsters/MonsterSuperState.h"

namespace Core::AI::States::SuperStates {

class MonsterFreeSuperState : public Core::AI::BASE::MonsterSuperState {};

} // namespace Core::AI::States::SuperStates
