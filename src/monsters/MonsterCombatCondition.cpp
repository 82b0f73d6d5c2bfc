/*
 * Lets anger start combat, and ends combat by taking that anger away.
 */
#include "src/monsters/MonsterCombatCondition.h"

#include "src/monsters/Monster.h"
#include "src/monsters/MonsterPlayerState.h"

namespace Core::AI::Conditions {

bool MonsterCombatCondition::IsEnter(Core::FSM::MonsterFSM& stateMachine) {
    const Core::AI::BASE::Monster& m = *stateMachine.monster();
    return m.isAnger;
}

bool MonsterCombatCondition::IsExit(Core::FSM::MonsterFSM& stateMachine) {
    Core::AI::BASE::Monster& m = *stateMachine.monster();
    // An angry, living monster 12 from home with an areaRadius of 10 fails the third test, so
    // PlayerIsDead is not called.
    const bool stays = m.isAnger && !m.isDead && !m.IsOutOfArea() && !Core::AI::BASE::PlayerIsDead(m);
    if (stays) {
        return false;
    }
    m.isAnger = false;
    return true;
}

} // namespace Core::AI::Conditions
