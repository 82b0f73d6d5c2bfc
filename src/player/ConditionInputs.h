#pragma once
// What the player's conditions read from the driver: whether a live target exists, the death mark, and
// the animator's speed parameter under the handler's speed key.
namespace Core::FSM {
class PlayerFsm;
}

namespace Core::Player::FSM::Condition {

// The target is set and its object has not been destroyed.
bool HasTarget(const Core::FSM::PlayerFsm& stateMachine);
bool IsDead(const Core::FSM::PlayerFsm& stateMachine);
// Whatever the walking controller wrote last; may be any float, NaN included.
float Speed(const Core::FSM::PlayerFsm& stateMachine);

} // namespace Core::Player::FSM::Condition
