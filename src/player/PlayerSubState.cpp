/*
 * Moves a sub state between two lists owned by the driver's current super state. Enter appends it
 * to the active list and drops it from the inactive one; Exit does the reverse. Both reach the
 * lists through currentSuperState, so the driver must have a current super state before either is
 * called. Their work is done before the completed task is returned.
 */
#include "src/player/PlayerSubState.h"

#include "src/core/RequireField.h"
#include "src/player/PlayerFsm.h"
#include "src/player/RequireSetting.h"

#include <algorithm>

using Core::FSM::PlayerFsm;
using Core::Player::FSM::PlayerSuperState;

namespace {

PlayerSuperState& CurrentLists(const PlayerFsm& stateMachine) {
    return CORE::General::RequireField(stateMachine.currentSuperState, stateMachine, "currentSuperState");
}

// Erases one entry at most and keeps the order of the others; a state that is not listed changes
// nothing.
void RemoveFirst(std::vector<engine::Handle<PlayerSubState>>& list, const PlayerSubState& state) {
    const auto found = std::find(list.begin(), list.end(), &state);
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

void PlayerSubState::Initialize(PlayerFsm& /*stateMachine*/) {}

engine::Task<> PlayerSubState::Enter(PlayerFsm& stateMachine) {
    PlayerSuperState& lists = CurrentLists(stateMachine);
    // The append does not look for an existing entry, so Enter and Exit must alternate: after two
    // Enters in a row, one Exit would still leave an entry behind.
    lists.activeStates.emplace_back(this);
    RemoveFirst(lists.inactiveStates, *this);
    return engine::Task<>::Completed();
}

engine::Task<> PlayerSubState::Exit(PlayerFsm& stateMachine) {
    PlayerSuperState& lists = CurrentLists(stateMachine);
    RemoveFirst(lists.activeStates, *this);
    lists.inactiveStates.emplace_back(this);
    return engine::Task<>::Completed();
}

PlayerSubState* PlayerSubState::GetTransition(PlayerFsm& stateMachine) const {
    for (const engine::Handle<PlayerSubState>& candidate : transitions) {
        PlayerSubState& state = candidate.Checked();
        if (Core::Player::FSM::RequireSetting(state.condition, state, "condition").IsEnter(stateMachine)) {
            return &state;
        }
    }
    return nullptr;
}

void PlayerSubState::Reflect(engine::TypeBuilder<PlayerSubState>& type) {
    type.Field("condition", &PlayerSubState::condition).Field("transitions", &PlayerSubState::transitions);
}
