/*
 * Both tests read the same isDead flag, so at any moment exactly one of them holds and the
 * condition needs no state.
 */
#include "src/monsters/MonsterDeadCondition.h"

#include "src/monsters/Monster.h"

namespace Core::AI::Conditions {

bool MonsterDeadCondition::IsEnter(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    return m.isDead;
}

bool MonsterDeadCondition::IsExit(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    return !m.isDead;
}

} // namespace Core::AI::Conditions
