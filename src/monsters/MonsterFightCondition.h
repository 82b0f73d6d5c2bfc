#pragma once
// The condition of the fight sub state.
#include "src/monsters/MonsterCondition.h"

namespace Core::AI::Conditions {

class MonsterFightCondition : public Core::AI::BASE::MonsterCondition {
public:
    // Angry and within the attack range.
    bool IsEnter(Core::FSM::MonsterFSM& stateMachine) override;
    // Calm, beyond the attack range, dead, or the target gone (in that order).
    bool IsExit(Core::FSM::MonsterFSM& stateMachine) override;
};

} // namespace Core::AI::Conditions
