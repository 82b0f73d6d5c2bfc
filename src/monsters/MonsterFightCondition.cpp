/*
 * Weighs anger and distance against the attack range. The limit itself counts as within reach:
 * with range 2, a distance of 2.0 allows entry and does not force an exit.
 */
#include "src/monsters/MonsterFightCondition.h"

#include "src/monsters/Monster.h"

namespace Core::AI::Conditions {

bool MonsterFightCondition::IsEnter(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    return m.isAnger && m.distanceToPlayer <= m.attackRange();
}

bool MonsterFightCondition::IsExit(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    return !m.isAnger || m.distanceToPlayer > m.attackRange() || m.isDead || !m.target.IsAlive();
}

} // namespace Core::AI::Conditions
