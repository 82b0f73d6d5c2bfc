/*
 * Drives the navigation agent after the player: entering sets the first destination, each later
 * change of the player's position renews it, and leaving halts the agent.
 */
#include "src/monsters/MonsterChaseState.h"

#include "src/monsters/Monster.h"

namespace Core::AI::States::SubState {

void MonsterChaseState::ChaseTarget(Core::FSM::MonsterFSM& MonsterFsm) const {
    engine::NavMeshAgent& agent = *MonsterFsm.Agent();
    const Core::AI::BASE::Monster& monster = *MonsterFsm.monster();
    // Exit leaves the agent stopped, so it has to be released before a new chase can move it.
    agent.SetIsStopped(false);
    MonsterFsm.moveSpeed(monster.runSpeed());
    agent.SetDestination(monster.playerTransform->GetPosition());
}

engine::Task<> MonsterChaseState::Enter(Core::FSM::MonsterFSM& MonsterFsm) {
    engine::FireAndForget(MonsterSubState::Enter(MonsterFsm));
    // Called directly because Execute waits for a change of position, and a player standing still
    // would otherwise not be approached.
    ChaseTarget(MonsterFsm);
    return engine::Task<>::Completed();
}

void MonsterChaseState::Execute(Core::FSM::MonsterFSM& MonsterFsm) {
    if (MonsterFsm.IsPositionChanged()) {
        ChaseTarget(MonsterFsm);
    }
}

engine::Task<> MonsterChaseState::Exit(Core::FSM::MonsterFSM& MonsterFsm) {
    engine::FireAndForget(MonsterSubState::Exit(MonsterFsm));
    MonsterFsm.moveSpeed(0.0f);
    MonsterFsm.Agent()->SetIsStopped(true);
    return engine::Task<>::Completed();
}

} // namespace Core::AI::States::SubState
