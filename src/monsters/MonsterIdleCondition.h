#pragma once
// The condition of the idle sub state.
#include "src/monsters/MonsterCondition.h"

namespace Core::AI::Conditions {

class MonsterIdleCondition : public Core::AI::BASE::MonsterCondition {
public:
    // Standing (speed at most 0) inside the leash.
    bool IsEnter(Core::FSM::MonsterFSM& stateMachine) override;
    // Moving.
    bool IsExit(Core::FSM::MonsterFSM& stateMachine) override;
};

} // namespace Core::AI::Conditions
