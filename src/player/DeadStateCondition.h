#pragma once
// Guards the dead super state: the player's death mark.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerCondition.h"

namespace Core::Player::FSM::Condition {

class DeadStateCondition : public PlayerCondition {
public:
    // Dead.
    bool IsEnter(Core::FSM::PlayerFsm& stateMachine) override;
    // Not dead.
    bool IsExit(Core::FSM::PlayerFsm& stateMachine) override;

    static void Reflect(engine::TypeBuilder<DeadStateCondition>& type);
};

} // namespace Core::Player::FSM::Condition
