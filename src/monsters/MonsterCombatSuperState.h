#pragma once
// The super state of an angry monster: it chases the player and fights within its attack range.
#include "src/monsters/MonsterSuperState.h"

namespace Core::AI::States::SuperStates {

class MonsterCombatSuperState : public Core::AI::BASE::MonsterSuperState {
public:
    // The monster has left home; then the base entry.
    engine::Task<> Enter(Core::FSM::MonsterFSM& stateMachine) override;
};

} // namespace Core::AI::States::SuperStates
