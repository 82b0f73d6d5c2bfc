#pragma once
// Guards the get-damage action, which never runs: it lets nothing in, and keeps the base's exit answer.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerCondition.h"

namespace Core::Player::FSM::Condition {

class GetDamageCondition : public PlayerCondition {
public:
    bool IsEnter(Core::FSM::PlayerFsm& /*stateMachine*/) override { return false; }

    static void Reflect(engine::TypeBuilder<GetDamageCondition>& type) {
        type.Menu("GetDamageCondition", "CORE/Player/FSM/Condition/GetDamage", 1);
    }
};

} // namespace Core::Player::FSM::Condition
