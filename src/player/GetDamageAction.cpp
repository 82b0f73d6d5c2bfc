#include "src/player/GetDamageAction.h"

namespace Core::Player::FSM::Action {

// Adds nothing to the base body, which sets the ability status to Await.
engine::Task<> GetDamageAction::Invoke(Core::FSM::PlayerFsm& stateMachine) {
    co_await PlayerAction::Invoke(stateMachine);
}

} // namespace Core::Player::FSM::Action
