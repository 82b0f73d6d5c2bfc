/*
 * Judges standing by the driver's stored speed. The leash matters only on entry; once idle, the
 * monster stays so until its speed exceeds 0.
 */
#include "src/monsters/MonsterIdleCondition.h"

#include "src/monsters/Monster.h"

namespace Core::AI::Conditions {

bool MonsterIdleCondition::IsEnter(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    return stateMachine.moveSpeed() <= 0.0f && !m.IsOutOfArea();
}

bool MonsterIdleCondition::IsExit(Core::FSM::MonsterFSM& stateMachine) {
    return stateMachine.moveSpeed() > 0.0f;
}

} // namespace Core::AI::Conditions
