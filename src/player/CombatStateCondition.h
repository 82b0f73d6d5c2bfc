#pragma once
// Guards the combat super state: the player lives and has a target.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerCondition.h"

namespace Core::Player::FSM::Condition {

class CombatStateCondition : public PlayerCondition {
public:
    // A target and not dead.
    bool IsEnter(Core::FSM::PlayerFsm& stateMachine) override;
    // No target, or dead.
    bool IsExit(Core::FSM::PlayerFsm& stateMachine) override;

    static void Reflect(engine::TypeBuilder<CombatStateCondition>& type);
};

} // namespace Core::Player::FSM::Condition
