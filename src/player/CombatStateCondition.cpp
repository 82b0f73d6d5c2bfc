/*
 * Ties the combat state to a live target and the death mark.
 */
#include "src/player/CombatStateCondition.h"

#include "src/player/ConditionInputs.h"

namespace Core::Player::FSM::Condition {

using Core::FSM::PlayerFsm;

bool CombatStateCondition::IsEnter(PlayerFsm& stateMachine) {
    return HasTarget(stateMachine) && !IsDead(stateMachine);
}

bool CombatStateCondition::IsExit(PlayerFsm& stateMachine) {
    // The exact negation of IsEnter: losing the target or dying turns entry false and exit true
    // together.
    return !HasTarget(stateMachine) || IsDead(stateMachine);
}

void CombatStateCondition::Reflect(engine::TypeBuilder<CombatStateCondition>& type) {
    type.Menu("CombatStateCondition", "CORE/Player/FSM/Condition/CombatStateCondition", 1);
}

} // namespace Core::Player::FSM::Condition
