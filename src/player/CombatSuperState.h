#pragma once
// The super state of a living player with a target.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerSuperState.h"

namespace Core::Player::FSM::State::SuperState {

class CombatSuperState : public PlayerSuperState {
public:
    static void Reflect(engine::TypeBuilder<CombatSuperState>& type) {
        type.Menu("CombatState", "CORE/Player/FSM/SuperState/CombatState", 1);
    }
};

} // namespace Core::Player::FSM::State::SuperState
