/*
 * Starts and ends the chase by comparing the monster's stored distance to the player with its
 * attack range.
 */
#include "src/monsters/MonsterChaseCondition.h"

#include "src/monsters/Monster.h"

namespace Core::AI::Conditions {

bool MonsterChaseCondition::IsEnter(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    // With a range of 2, a distance of exactly 2 does not start a chase and ends a running one.
    return m.distanceToPlayer > m.attackRange() && m.isAnger;
}

bool MonsterChaseCondition::IsExit(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    return m.IsOutOfArea() || m.distanceToPlayer <= m.attackRange() || !m.isAnger;
}

} // namespace Core::AI::Conditions
