#pragma once
// The condition of the chase sub state.
#include "src/monsters/MonsterCondition.h"

namespace Core::AI::Conditions {

class MonsterChaseCondition : public Core::AI::BASE::MonsterCondition {
public:
    // Angry and farther than the attack range.
    bool IsEnter(Core::FSM::MonsterFSM& stateMachine) override;
    // Out of the leash, within the attack range, or calm (in that order).
    bool IsExit(Core::FSM::MonsterFSM& stateMachine) override;
};

} // namespace Core::AI::Conditions
