/*
 * Lets the player's death mark alone decide when the dead state starts and ends.
 */
#include "src/player/DeadStateCondition.h"

#include "src/player/ConditionInputs.h"

namespace Core::Player::FSM::Condition {

using Core::FSM::PlayerFsm;

bool DeadStateCondition::IsEnter(PlayerFsm& stateMachine) {
    return IsDead(stateMachine);
}

bool DeadStateCondition::IsExit(PlayerFsm& stateMachine) {
    // The negation of IsEnter, so exactly one test holds for a given mark.
    return !IsDead(stateMachine);
}

void DeadStateCondition::Reflect(engine::TypeBuilder<DeadStateCondition>& type) {
    type.Menu("DeadStateCondition", "CORE/Player/FSM/Condition/DeadStateCondition", 1);
}

} // namespace Core::Player::FSM::Condition
