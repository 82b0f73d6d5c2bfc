#pragma once
// The condition of the return-home sub state.
#include "src/monsters/MonsterCondition.h"

namespace Core::AI::Conditions {

class MonsterReturnBaseCondition : public Core::AI::BASE::MonsterCondition {
public:
    // Out of the leash, or the player dead while away from home.
    bool IsEnter(Core::FSM::MonsterFSM& stateMachine) override;
    // Home.
    bool IsExit(Core::FSM::MonsterFSM& stateMachine) override;
};

} // namespace Core::AI::Conditions
