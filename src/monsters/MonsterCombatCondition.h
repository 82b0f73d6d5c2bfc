#pragma once
// The condition of the combat super state.
#include "src/monsters/MonsterCondition.h"

namespace Core::AI::Conditions {

class MonsterCombatCondition : public Core::AI::BASE::MonsterCondition {
public:
    // Angry.
    bool IsEnter(Core::FSM::MonsterFSM& stateMachine) override;
    // Not (angry, alive, inside the leash and the player alive), tested in that order; whenever it holds it
    // clears the anger first, so that the exit and every transition test see a calm monster.
    bool IsExit(Core::FSM::MonsterFSM& stateMachine) override;
};

} // namespace Core::AI::Conditions
