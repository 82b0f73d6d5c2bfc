/*
 * Reads the player's target, death mark and animator speed for the conditions, without changing
 * the driver.
 */
#include "src/player/ConditionInputs.h"

#include "src/core/RequireField.h"
#include "src/monsters/Monster.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerDefinition.h"
#include "src/player/PlayerFsm.h"

namespace Core::Player::FSM::Condition {

using CORE::General::RequireField;

bool HasTarget(const Core::FSM::PlayerFsm& stateMachine) {
    return stateMachine.CurrentTarget.IsAlive();
}

bool IsDead(const Core::FSM::PlayerFsm& stateMachine) {
    // The definition is checked first, so a missing one is not mistaken for a living player.
    return RequireField(stateMachine._playerDefinition(), stateMachine, "_playerDefinition").isDead;
}

float Speed(const Core::FSM::PlayerFsm& stateMachine) {
    // Two checks in a row, because the animator is reached through the handler.
    const PlayerAnimHandler& handler = RequireField(stateMachine.animHandler, stateMachine, "animHandler");
    return RequireField(handler.animator, handler, "animator").GetFloat(handler.SpeedHash);
}

} // namespace Core::Player::FSM::Condition
