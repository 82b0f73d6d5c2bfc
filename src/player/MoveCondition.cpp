#include "src/player/MoveCondition.h"

#include "src/player/ConditionInputs.h"

// Ordered comparisons with 0: a speed that is not a number passes neither test.
namespace Core::Player::FSM::Condition {

using Core::FSM::PlayerFsm;

bool MoveCondition::IsEnter(PlayerFsm& stateMachine) {
    return Speed(stateMachine) > 0.0f;
}

bool MoveCondition::IsExit(PlayerFsm& stateMachine) {
    return Speed(stateMachine) <= 0.0f;
}

void MoveCondition::Reflect(engine::TypeBuilder<MoveCondition>& type) {
    type.Menu("MoveCondition", "CORE/Player/FSM/Condition/MoveCondition", 1);
}

} // namespace Core::Player::FSM::Condition
