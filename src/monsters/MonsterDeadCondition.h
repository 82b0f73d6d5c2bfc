#pragma once
// The condition of the dead super state.
#include "src/monsters/MonsterCondition.h"

namespace Core::AI::Conditions {

class MonsterDeadCondition : public Core::AI::BASE::MonsterCondition {
public:
    // Dead.
    bool IsEnter(Core::FSM::MonsterFSM& stateMachine) override;
    // Alive again (the pool brought it back).
    bool IsExit(Core::FSM::MonsterFSM& stateMachine) override;
};

} // namespace Core::AI::Conditions
