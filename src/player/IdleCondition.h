#pragma once
// Guards the idle sub state by the animator's speed parameter.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerCondition.h"

namespace Core::Player::FSM::Condition {

class IdleCondition : public PlayerCondition {
public:
    // Speed at most 0 (a speed that is not a number passes neither test).
    bool IsEnter(Core::FSM::PlayerFsm& stateMachine) override;
    // Speed above 0.
    bool IsExit(Core::FSM::PlayerFsm& stateMachine) override;

    static void Reflect(engine::TypeBuilder<IdleCondition>& type);
};

} // namespace Core::Player::FSM::Condition
