#include "src/monsters/MonsterFreeCondition.h"

#include "src/monsters/Monster.h"

namespace Core::AI::Conditions {

bool MonsterFreeCondition::IsEnter(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    return !m.isAnger || !m.target.IsAlive();
}

bool MonsterFreeCondition::IsExit(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    // The death test is ours: without it a monster killed on its way home (not angry, so never leaving
    // this state) would walk home refilled, give no experience and stay a target.
    return (m.isAnger && m.IsInBase()) || m.isDead;
}

} // namespace Core::AI::Conditions
