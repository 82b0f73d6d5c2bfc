/*
 * Sends the monster to its base point at walking speed and calls Immortality in each Execute until
 * the state is left.
 */
#include "src/monsters/MonsterReturnBaseState.h"

#include "src/monsters/Monster.h"

namespace Core::AI::States::SubState {

engine::Task<> MonsterReturnBaseState::Enter(Core::FSM::MonsterFSM& stateMachine) {
    // The base step only adds this state to the running list and completes at once, so nothing is
    // left pending.
    engine::FireAndForget(MonsterSubState::Enter(stateMachine));
    Core::AI::BASE::Monster& monster = *stateMachine.monster();
    engine::NavMeshAgent& agent = *stateMachine.Agent();
    monster.isAnger = false;
    // Cleared before the destination is set, so that the agent is free to move there.
    agent.SetIsStopped(false);
    stateMachine.moveSpeed(monster.walkSpeed());
    agent.SetDestination(monster.basePoint());
    return engine::Task<>::Completed();
}

void MonsterReturnBaseState::Execute(Core::FSM::MonsterFSM& stateMachine) {
    stateMachine.monster()->Immortality();
}

engine::Task<> MonsterReturnBaseState::Exit(Core::FSM::MonsterFSM& stateMachine) {
    engine::FireAndForget(MonsterSubState::Exit(stateMachine));
    stateMachine.monster()->isAnger = false;
    stateMachine.moveSpeed(0.0f);
    return engine::Task<>::Completed();
}

} // namespace Core::AI::States::SubState
