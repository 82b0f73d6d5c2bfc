#pragma once
// The condition of the free super state.
#include "src/monsters/MonsterCondition.h"

namespace Core::AI::Conditions {

class MonsterFreeCondition : public Core::AI::BASE::MonsterCondition {
public:
    // Not angry, or (when angry) the target is gone.
    bool IsEnter(Core::FSM::MonsterFSM& stateMachine) override;
    // Angry and at home; or dead, so that a killing blow on the way home still leads to the dead state.
    bool IsExit(Core::FSM::MonsterFSM& stateMachine) override;
};

} // namespace Core::AI::Conditions
