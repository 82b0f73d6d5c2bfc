#pragma once
// Guards the free super state: the player lives and has no target.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerCondition.h"

namespace Core::Player::FSM::Condition {

class FreeStateCondition : public PlayerCondition {
public:
    // No target and not dead.
    bool IsEnter(Core::FSM::PlayerFsm& stateMachine) override;
    // A target, or dead.
    bool IsExit(Core::FSM::PlayerFsm& stateMachine) override;

    static void Reflect(engine::TypeBuilder<FreeStateCondition>& type);
};

} // namespace Core::Player::FSM::Condition
