#pragma once
// A monster walking back home, calm, its health refilled in every late step until it arrives.
#include "src/monsters/MonsterSubState.h"

namespace Core::AI::States::SubState {

class MonsterReturnBaseState : public ::MonsterSubState {
public:
    void Execute(Core::FSM::MonsterFSM& stateMachine) override;
    engine::Task<> Enter(Core::FSM::MonsterFSM& stateMachine) override;
    // Calm and standing; the agent's stop flag is left as it is.
    engine::Task<> Exit(Core::FSM::MonsterFSM& stateMachine) override;
};

} // namespace Core::AI::States::SubState
