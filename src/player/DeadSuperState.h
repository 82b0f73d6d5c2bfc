#pragma once
// The super state of a dead player: entering it plays the death, clears the target, raises the death
// notification and locks movement; leaving it (at revival) undoes that.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerSuperState.h"

class BoolVariable;
class GameEvent;

namespace Core::Player::FSM::State::SuperState {

class DeadSuperState : public PlayerSuperState {
public:
    // The base initialisation, then the death key from the player's animation handler.
    void Initialize(Core::FSM::PlayerFsm& playerFsm) override;
    // Death animation, target cleared, notification, sound, "Alive" false, movement locked, and only then
    // current: while these run, the driver still names the super state that was left.
    engine::Task<> Enter(Core::FSM::PlayerFsm& stateMachine) override;
    // "Dead State Exited" at error level, "Alive" true, movement unlocked, revive sound, sub states out.
    engine::Task<> Exit(Core::FSM::PlayerFsm& stateMachine) override;

    static void Reflect(engine::TypeBuilder<DeadSuperState>& type);

private:
    engine::Handle<GameEvent> deadEvent;
    engine::Handle<BoolVariable> ismovementLocked; // shared with the walking controller and the spells
};

} // namespace Core::Player::FSM::State::SuperState
