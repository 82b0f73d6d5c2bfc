#include "src/player/FreeStateCondition.h"

#include "src/player/ConditionInputs.h"

// Exactly one of the three super-state conditions lets in at any moment, and each IsExit is the negation
// of its own IsEnter, so a super state that must be left always has a way out.
namespace Core::Player::FSM::Condition {

using Core::FSM::PlayerFsm;

bool FreeStateCondition::IsEnter(PlayerFsm& stateMachine) {
    return !HasTarget(stateMachine) && !IsDead(stateMachine);
}

bool FreeStateCondition::IsExit(PlayerFsm& stateMachine) {
    return HasTarget(stateMachine) || IsDead(stateMachine);
}

void FreeStateCondition::Reflect(engine::TypeBuilder<FreeStateCondition>& type) {
    type.Menu("FreeStateCondition", "CORE/Player/FSM/Condition/FreeStateCondition", 1);
}

} // namespace Core::Player::FSM::Condition
