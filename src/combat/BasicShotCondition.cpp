/*
 * Decides whether the basic shot may start, from the state machine's current target and the
 * spell's range and cooldown flag, changing none of them.
 */
#include "src/combat/BasicShotCondition.h"

#include "src/combat/Spell.h"
#include "src/monsters/Monster.h"
#include "src/player/PlayerFsm.h"
#include "src/player/RequireSetting.h"

namespace Core::Player::FSM::Condition {

bool BasicShotCondition::IsEnter(Core::FSM::PlayerFsm& stateMachine) {
    const Core::AI::BASE::Monster* target = stateMachine.CurrentTarget.Get();
    if (target == nullptr) {
        return false;
    }
    const Core::Player::Spell::Spell& spell = RequireSetting(basicShot, *this, "basicShot");
    // With a range of 8, a target at 8.0 passes and one at 8.1 does not.
    return spell.attackRange >= target->distanceToPlayer && !spell.isCooldown;
}

void BasicShotCondition::Reflect(engine::TypeBuilder<BasicShotCondition>& type) {
    type.Field("basicShot", &BasicShotCondition::basicShot)
        .Menu("BasicShotCondition", "CORE/Player/FSM/Condition/BasicShot", 1);
}

} // namespace Core::Player::FSM::Condition
