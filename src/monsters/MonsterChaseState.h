#pragma once
// An angry monster running after the player: the destination follows the player whenever the player
// has moved at all since the last look.
#include "src/monsters/MonsterSubState.h"

namespace Core::AI::States::SubState {

class MonsterChaseState : public ::MonsterSubState {
public:
    void Execute(Core::FSM::MonsterFSM& MonsterFsm) override;
    engine::Task<> Enter(Core::FSM::MonsterFSM& MonsterFsm) override;
    // Stops the agent and the monster.
    engine::Task<> Exit(Core::FSM::MonsterFSM& MonsterFsm) override;

private:
    // Runs at the chase speed to where the player's root stands now.
    void ChaseTarget(Core::FSM::MonsterFSM& MonsterFsm) const;
};

} // namespace Core::AI::States::SubState
