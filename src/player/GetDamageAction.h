#pragma once
// A plain action whose body only takes the ability slot.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerAction.h"

namespace Core::Player::FSM::Action {

class GetDamageAction : public PlayerAction {
public:
    static void Reflect(engine::TypeBuilder<GetDamageAction>& type) {
        type.Menu("GetDamage", "CORE/Player/FSM/Action/GetDamage", 1);
    }

protected:
    engine::Task<> Invoke(Core::FSM::PlayerFsm& stateMachine) override;
};

} // namespace Core::Player::FSM::Action
