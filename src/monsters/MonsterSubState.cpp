/*
 * Keeps the driver's list of running sub states: entering appends this state, leaving takes it out
 * again.
 */
#include "src/monsters/MonsterSubState.h"

#include "src/monsters/MonsterCondition.h"

#include <algorithm>

engine::Task<> MonsterSubState::Enter(Core::FSM::MonsterFSM& stateMachine) {
    stateMachine.activesubStates.push_back(this);
    return engine::Task<>::Completed();
}

engine::Task<> MonsterSubState::Exit(Core::FSM::MonsterFSM& stateMachine) {
    auto& running = stateMachine.activesubStates;
    const auto found = std::find(running.begin(), running.end(), this);
    // Leaving a state that is not listed does nothing; erasing end() would be undefined behaviour.
    if (found != running.end()) {
        running.erase(found);
    }
    return engine::Task<>::Completed();
}

void MonsterSubState::Reflect(engine::TypeBuilder<MonsterSubState>& type) {
    type.Field("condition", &MonsterSubState::condition);
}
