/*
 * Allows the aimed area spell by measuring from the player to the indicator clone that the spell's
 * initialisation makes, so the spell has to be initialised before this is asked.
 */
#include "src/combat/DescentTearsCondition.h"

#include "src/combat/AOE.h"
#include "src/player/PlayerFsm.h"
#include "src/player/RequireSetting.h"

#include <glm/geometric.hpp>

namespace Core::Player::FSM::Condition {

bool DescentTearsCondition::IsEnter(Core::FSM::PlayerFsm& stateMachine) {
    const Core::Player::Spell::AOE& spell = RequireSetting(descentTears, *this, "descentTears");
    const engine::SceneObject& indicator =
        RequireSetting(spell.areaIndicatorClone, spell, "areaIndicatorClone");
    const float distance =
        glm::distance(indicator.GetTransform().GetPosition(), stateMachine.GetTransform().GetPosition());
    // A range of 5 just reaches an indicator 3 away along the ground and 4 up, as the distance is
    // exactly 5.
    return spell.attackRange >= distance;
}

void DescentTearsCondition::Reflect(engine::TypeBuilder<DescentTearsCondition>& type) {
    type.Field("descentTears", &DescentTearsCondition::descentTears)
        .Menu("DescentTearsCondition", "CORE/Player/FSM/Condition/DescentTears", 1);
}

} // namespace Core::Player::FSM::Condition
