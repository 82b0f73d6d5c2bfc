#pragma once
// The sub state of a walking player.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerSubState.h"

namespace Core::Player::FSM::State::SubState {

class MoveState : public PlayerSubState {
public:
    static void Reflect(engine::TypeBuilder<MoveState>& type) {
        type.Menu("MoveState", "CORE/Player/FSM/SubState/MoveState", 1);
    }
};

} // namespace Core::Player::FSM::State::SubState
