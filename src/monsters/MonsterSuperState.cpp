/*
 * Offers a set of sub states to the driver and picks the next super state from an ordered
 * transition list. What is running is kept in the driver passed to each call, because the asset
 * itself is shared between monsters.
 */
#include "src/monsters/MonsterSuperState.h"

#include "src/monsters/MonsterAction.h"
#include "src/monsters/MonsterCondition.h"
#include "src/monsters/MonsterStateSetting.h"
#include "src/monsters/MonsterSubState.h"

#include <algorithm>

namespace Core::AI::BASE {

void MonsterSuperState::Initialize(Core::FSM::MonsterFSM& /*stateMachine*/) {
    activeStates.clear();
    // Every monster's call writes this same shared list, so it must not hold one monster's
    // progress.
    availableStates = subStates;
}

engine::Task<> MonsterSuperState::Enter(Core::FSM::MonsterFSM& stateMachine) {
    stateMachine.currentSuperState = this;
    return engine::Task<>::Completed();
}

engine::Task<> MonsterSuperState::Exit(Core::FSM::MonsterFSM& stateMachine) {
    stateMachine.ExitRunningSubStates();
    return engine::Task<>::Completed();
}

MonsterSuperState* MonsterSuperState::GetTransition(Core::FSM::MonsterFSM& stateMachine) const {
    for (const auto& entry : transitions) {
        MonsterSuperState& candidate = RequireSetting(entry, *this, "transitions");
        // The candidate's own condition decides. Entries are checked only when reached: if the
        // first one's test holds, an empty second entry raises no error.
        if (RequireSetting(candidate.condition, candidate, "condition").IsEnter(stateMachine)) {
            return &candidate;
        }
    }
    return nullptr;
}

bool MonsterSuperState::CheckActionAvailability(const MonsterAction& action) const {
    // Matches by identity, not by content.
    return std::find(actions.begin(), actions.end(), &action) != actions.end();
}

void MonsterSuperState::Reflect(engine::TypeBuilder<MonsterSuperState>& type) {
    type.Field("actions", &MonsterSuperState::actions)
        .Field("condition", &MonsterSuperState::condition)
        .Field("transitions", &MonsterSuperState::transitions)
        .Field("subStates", &MonsterSuperState::subStates)
        .Field("activeStates", &MonsterSuperState::activeStates)
        .Field("availableStates", &MonsterSuperState::availableStates);
}

} // namespace Core::AI::BASE
