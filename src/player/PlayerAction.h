#pragma once
// The base of every player action and spell, and its request protocol: an action runs only when its super
// state lists it, the single ability slot is free and its condition holds; refusals and failures are
// logged. The base body takes the slot, and completion or failure frees it.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/BaseAction.h"
#include "src/player/PlayerCondition.h"

namespace Core::FSM {
class PlayerFsm;
}

namespace Core::Player::FSM {

class PlayerAction : public Core::FSM::BaseAction<Core::FSM::PlayerFsm> {
public:
    PlayerAction() = default;

    // The requirement tested when the action is requested; only IsEnter is asked.
    engine::Handle<PlayerCondition> condition;

    // Starts the protocol and returns at its first wait; the rest runs on the main loop. The caller learns
    // the outcome only from the log and from what the action changes.
    void Call(Core::FSM::PlayerFsm& stateMachine) override;

    static void Reflect(engine::TypeBuilder<PlayerAction>& type);

protected:
    // Takes the ability slot. Bodies call it before their first wait.
    engine::Task<> Invoke(Core::FSM::PlayerFsm& stateMachine) override;
    // Both free the ability slot; overrides call them.
    engine::Task<> OnFailed(Core::FSM::PlayerFsm& stateMachine) override;
    engine::Task<> OnComplete(Core::FSM::PlayerFsm& stateMachine) override;

private:
    engine::Task<> Request(Core::FSM::PlayerFsm& stateMachine);
};

} // namespace Core::Player::FSM
