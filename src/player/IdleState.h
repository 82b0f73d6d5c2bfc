#pragma once
// The sub state of a player standing still.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerSubState.h"

namespace Core::Player::FSM::State::SubState {

class IdleState : public PlayerSubState {
public:
    static void Reflect(engine::TypeBuilder<IdleState>& type) {
        type.Menu("IdleState", "CORE/Player/FSM/SubState/IdleState", 1);
    }
};

} // namespace Core::Player::FSM::State::SubState
