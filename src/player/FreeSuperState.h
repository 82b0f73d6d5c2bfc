#pragma once
// The super state of a living player without a target.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerSuperState.h"

namespace Core::Player::FSM::State::SuperState {

class FreeSuperState : public PlayerSuperState {
public:
    static void Reflect(engine::TypeBuilder<FreeSuperState>& type) {
        type.Menu("FreeState", "CORE/Player/FSM/SuperState/FreeState", 1);
    }
};

} // namespace Core::Player::FSM::State::SuperState
