#pragma once
// The base of every player condition: whether a state may be entered, whether it must be left, and for an
// action whether it may run now. This base itself answers no to both.
#include "engine/core/Handle.h"
#include "src/core/BaseCondition.h"

namespace Core::FSM {
class PlayerFsm;
}

namespace Core::Player::FSM {

class PlayerCondition : public Core::FSM::BaseCondition<Core::FSM::PlayerFsm> {
public:
    PlayerCondition() = default;
};

// The condition a state or action asset guards itself with; an unset or destroyed one is an error that
// names the asset.
PlayerCondition& ConditionOf(const engine::Handle<PlayerCondition>& condition, const engine::Object& owner);

} // namespace Core::Player::FSM
