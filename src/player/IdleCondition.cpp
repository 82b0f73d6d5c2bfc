#include "src/player/IdleCondition.h"

#include "src/player/ConditionInputs.h"

// Ordered comparisons with 0: a speed that is not a number passes neither test.
namespace Core::Player::FSM::Condition {

using Core::FSM::PlayerFsm;

bool IdleCondition::IsEnter(PlayerFsm& stateMachine) {
    return Speed(stateMachine) <= 0.0f;
}

bool IdleCondition::IsExit(PlayerFsm& stateMachine) {
    return Speed(stateMachine) > 0.0f;
}

void IdleCondition::Reflect(engine::TypeBuilder<IdleCondition>& type) {
    type.Menu("IdleCondition", "CORE/Player/FSM/Condition/IdleCondition", 1);
}

} // namespace Core::Player::FSM::Condition
