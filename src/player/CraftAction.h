#pragma once
// A plain action with no behaviour of its own: it follows the base protocol.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerAction.h"

namespace Core::Player::FSM::Action {

class CraftAction : public PlayerAction {
public:
    static void Reflect(engine::TypeBuilder<CraftAction>& type) {
        type.Menu("CraftAction", "CORE/Player/FSM/Action/CraftAction", 1);
    }
};

} // namespace Core::Player::FSM::Action
