/*
 * Starts the walk home when the monster leaves its area or its player is dead, and ends it at the
 * base.
 */
#include "src/monsters/MonsterReturnBaseCondition.h"

#include "src/monsters/Monster.h"
#include "src/monsters/MonsterPlayerState.h"

namespace Core::AI::Conditions {

bool MonsterReturnBaseCondition::IsEnter(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    // Out of the area, the player check is skipped.
    return m.IsOutOfArea() || (Core::AI::BASE::PlayerIsDead(m) && !m.IsInBase());
}

bool MonsterReturnBaseCondition::IsExit(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    return m.IsInBase();
}

} // namespace Core::AI::Conditions
