/*
 * Keeps the run-time lists of a super state and picks its successor. Initialize puts the sub
 * states in the inactive list, they move themselves as they enter and leave, and Exit sends out
 * those still active. Enter has to run before any sub state enters, because sub states find their
 * lists through currentSuperState.
 */
#include "src/player/PlayerSuperState.h"

#include "src/player/PlayerAction.h"
#include "src/player/PlayerFsm.h"
#include "src/player/PlayerSubState.h"
#include "src/player/RequireSetting.h"

#include <algorithm>

using Core::FSM::PlayerFsm;

namespace Core::Player::FSM {

void PlayerSuperState::Initialize(PlayerFsm& /*stateMachine*/) {
    // The lists live in the asset, so entries from an earlier run are dropped here.
    activeStates.clear();
    inactiveStates = subStates;
}

engine::Task<> PlayerSuperState::Enter(PlayerFsm& stateMachine) {
    stateMachine.currentSuperState = this;
    return engine::Task<>::Completed();
}

engine::Task<> PlayerSuperState::Exit(PlayerFsm& stateMachine) {
    // A sub state's exit edits activeStates, so the walk goes over the list as it was when the exit began.
    const std::vector<engine::Handle<PlayerSubState>> leaving = activeStates;
    // Each exit edits the lists of currentSuperState, so that must still be this state during the
    // walk.
    for (const engine::Handle<PlayerSubState>& state : leaving) {
        static_cast<void>(state->Exit(stateMachine)); // never waited for
    }
    return engine::Task<>::Completed();
}

PlayerSuperState* PlayerSuperState::GetTransition(PlayerFsm& stateMachine) const {
    for (const engine::Handle<PlayerSuperState>& candidate : transitions) {
        PlayerSuperState& state = candidate.Checked();
        // An unset condition throws and ends the search; it does not count as a refusal.
        if (RequireSetting(state.condition, state, "condition").IsEnter(stateMachine)) {
            return &state;
        }
    }
    return nullptr;
}

bool PlayerSuperState::CheckActionAvailability(const PlayerAction& action) const {
    // Compares addresses, so an equal copy does not match and an empty list allows nothing.
    return std::find(actions.begin(), actions.end(), &action) != actions.end();
}

void PlayerSuperState::Reflect(engine::TypeBuilder<PlayerSuperState>& type) {
    type.Field("actions", &PlayerSuperState::actions)
        .Field("condition", &PlayerSuperState::condition)
        .Field("transitions", &PlayerSuperState::transitions)
        .Field("subStates", &PlayerSuperState::subStates)
        .Field("activeStates", &PlayerSuperState::activeStates)
        .Field("inactiveStates", &PlayerSuperState::inactiveStates);
}

} // namespace Core::Player::FSM
