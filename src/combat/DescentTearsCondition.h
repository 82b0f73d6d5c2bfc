#pragma once
// The aimed area spell's requirement: its aiming indicator within the spell's range of the player. It
// reads a spell, so it lives beside the spells.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/player/PlayerCondition.h"

namespace Core::Player::Spell {
class AOE;
}

namespace Core::Player::FSM::Condition {

class DescentTearsCondition : public PlayerCondition {
public:
    // The straight-line distance, height included, from the indicator to the player's object is at most
    // the range (equality passes).
    bool IsEnter(Core::FSM::PlayerFsm& stateMachine) override;
    // Never asked of an action's condition.
    bool IsExit(Core::FSM::PlayerFsm& /*stateMachine*/) override { return true; }

    static void Reflect(engine::TypeBuilder<DescentTearsCondition>& type);

private:
    engine::Handle<Core::Player::Spell::AOE> descentTears;
};

} // namespace Core::Player::FSM::Condition
