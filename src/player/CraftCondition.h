#pragma once
// Guards the craft action, which no player may run yet: it never lets anything in or out.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerCondition.h"

namespace Core::Player::FSM::Condition {

class CraftCondition : public PlayerCondition {
public:
    bool IsEnter(Core::FSM::PlayerFsm& /*stateMachine*/) override { return false; }
    bool IsExit(Core::FSM::PlayerFsm& /*stateMachine*/) override { return false; }

    static void Reflect(engine::TypeBuilder<CraftCondition>& type) {
        type.Menu("CraftCondition", "CORE/Player/FSM/Condition/CraftCondition", 1);
    }
};

} // namespace Core::Player::FSM::Condition
