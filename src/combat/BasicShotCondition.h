#pragma once
// The basic shot's requirement: a target within the spell's range and the spell off cooldown. It reads a
// spell, so it lives beside the spells.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerCondition.h"

namespace Core::Player::Spell {
class Spell;
}

namespace Core::Player::FSM::Condition {

class BasicShotCondition : public PlayerCondition {
public:
    // A current target whose distanceToPlayer is at most the range (equality passes), and no cooldown.
    bool IsEnter(Core::FSM::PlayerFsm& stateMachine) override;
    // Never asked of an action's condition.
    bool IsExit(Core::FSM::PlayerFsm& /*stateMachine*/) override { return true; }

    static void Reflect(engine::TypeBuilder<BasicShotCondition>& type);

private:
    engine::Handle<Core::Player::Spell::Spell> basicShot;
};

} // namespace Core::Player::FSM::Condition
