/*
 * Carries out the player's death and revival. Initialize fetches the animation key that Enter
 * plays, so it has to run first. Enter and Exit then set the "Alive" parameter and the movement
 * lock to opposite values.
 */
#include "src/player/DeadSuperState.h"

#include "engine/core/Log.h"
#include "src/core/BoolVariable.h"
#include "src/core/GameEvent.h"
#include "src/core/RequireField.h"
#include "src/game/AudioManager.h"
#include "src/game/RunRecord.h"
#include "src/monsters/Brain.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerFsm.h"
#include "src/player/RequireSetting.h"

#include <string>

namespace Core::Player::FSM::State::SuperState {

using Core::FSM::PlayerFsm;
using CORE::General::RequireField;

void DeadSuperState::Initialize(PlayerFsm& playerFsm) {
    PlayerSuperState::Initialize(playerFsm);
    // Read after the base initialisation and kept until the next Initialize; a later change of
    // DeathHash is not picked up.
    animationData.HashKey = RequireField(playerFsm.animHandler, playerFsm, "animHandler").DeathHash;
}

engine::Task<> DeadSuperState::Enter(PlayerFsm& stateMachine) {
    // The result is dropped on purpose: the steps below do not wait for the animation.
    static_cast<void>(stateMachine.ActivateAnimation(animationData.HashKey, animationData.CallType));
    RequireField(stateMachine.brain(), stateMachine, "brain").SetCurrentTarget(nullptr);
    RequireSetting(deadEvent, *this, "deadEvent").Raise();
    game::RunRecord::Death();
    AudioManager::Instance().PlaySfx(AudioType::Death);
    RequireField(stateMachine.animator, stateMachine, "animator").SetBool("Alive", false);
    // Writes into the shared variable, so its other readers see the lock too.
    RequireSetting(ismovementLocked, *this, "ismovementLocked").value = true;
    return PlayerSuperState::Enter(stateMachine);
}

// Reverses the flag and the lock, but does not give back the target that Enter cleared.
engine::Task<> DeadSuperState::Exit(PlayerFsm& stateMachine) {
    engine::Log::Error("Dead State Exited");
    RequireField(stateMachine.animator, stateMachine, "animator").SetBool("Alive", true);
    RequireSetting(ismovementLocked, *this, "ismovementLocked").value = false;
    AudioManager::Instance().PlaySfx(AudioType::Review);
    return PlayerSuperState::Exit(stateMachine);
}

void DeadSuperState::Reflect(engine::TypeBuilder<DeadSuperState>& type) {
    type.Field("deadEvent", &DeadSuperState::deadEvent)
        .Field("ismovementLocked", &DeadSuperState::ismovementLocked)
        .Menu("DeadState", "CORE/Player/FSM/SuperState/DeadState", 1);
}

} // namespace Core::Player::FSM::State::SuperState
