#pragma once
// Guards the move sub state by the animator's speed parameter.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerCondition.h"

namespace Core::Player::FSM::Condition {

class MoveCondition : public PlayerCondition {
public:
    // Speed above 0 (a speed that is not a number passes neither test).
    bool IsEnter(Core::FSM::PlayerFsm& stateMachine) override;
    // Speed at most 0.
    bool IsExit(Core::FSM::PlayerFsm& stateMachine) override;

    static void Reflect(engine::TypeBuilder<MoveCondition>& type);
};

} // namespace Core::Player::FSM::Condition
