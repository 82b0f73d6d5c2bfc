/*
 * Marks the monster as away from its base before the shared entry runs, so that entry already
 * finds InBase false.
 */
#include "src/monsters/MonsterCombatSuperState.h"

#include "src/monsters/Monster.h"

namespace Core::AI::States::SuperStates {

engine::Task<> MonsterCombatSuperState::Enter(Core::FSM::MonsterFSM& stateMachine) {
    stateMachine.monster()->InBase = false;
    return MonsterSuperState::Enter(stateMachine);
}

} // namespace Core::AI::States::SuperStates
