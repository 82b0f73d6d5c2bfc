#include "src/player/PlayerAction.h"

#include "engine/core/Log.h"
#include "engine/task/Task.h"
#include "src/core/RequireField.h"
#include "src/player/PlayerFsm.h"
#include "src/player/RequireSetting.h"

#include <exception>

using Core::FSM::PlayerFsm;

namespace Core::Player::FSM {

namespace {

using Status = StateMachine::Status;

bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const engine::CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void PlayerAction::Call(PlayerFsm& stateMachine) {
    // Runs synchronously up to the body's first wait; errors it ends with go to the error log.
    Request(stateMachine).Forget();
}

engine::Task<> PlayerAction::Request(PlayerFsm& stateMachine) {
    // The driver may be destroyed while the body waits: every step after a wait reaches it through a handle.
    const engine::Handle<PlayerFsm> driver(&stateMachine);
    const PlayerSuperState& superState =
        CORE::General::RequireField(stateMachine.currentSuperState, stateMachine, "currentSuperState");
    if (!superState.CheckActionAvailability(*this) || stateMachine.currentAbilityStatus != Status::Active) {
        engine::Log::Info("Action Not Available Right Now");
        co_return;
    }
    if (!RequireSetting(condition, *this, "condition").IsEnter(stateMachine)) {
        co_await OnFailed(stateMachine);
        engine::Log::Info("Action Does Not Meet Requirements");
        co_return;
    }
    std::exception_ptr error;
    try {
        co_await Invoke(stateMachine);
        co_await OnComplete(driver.Checked());
    } catch (...) {
        error = std::current_exception();
    }
    if (error == nullptr) {
        co_return;
    }
    co_await OnFailed(driver.Checked());
    if (!IsCancellation(error)) {
        engine::Log::Info("Action Does Not Meet Requirements " + engine::DescribeError(error));
    }
}

engine::Task<> PlayerAction::Invoke(PlayerFsm& stateMachine) {
    stateMachine.currentAbilityStatus = Status::Await;
    return engine::Task<>::Completed();
}

engine::Task<> PlayerAction::OnFailed(PlayerFsm& stateMachine) {
    stateMachine.currentAbilityStatus = Status::Active;
    return engine::Task<>::Completed();
}

engine::Task<> PlayerAction::OnComplete(PlayerFsm& stateMachine) {
    stateMachine.currentAbilityStatus = Status::Active;
    return engine::Task<>::Completed();
}

void PlayerAction::Reflect(engine::TypeBuilder<PlayerAction>& type) {
    // Buttons and input handlers bind Call in data with the player's driver as its argument.
    type.Field("condition", &PlayerAction::condition).Operation("Call", &PlayerAction::Call);
}

} // namespace Core::Player::FSM
