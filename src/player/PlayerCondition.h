#pragma once
// The base of every player condition: whether a state may be entered, whether it must be left, and for an
// action whether it may run now. This base itself answers no to both.
#include "src/core/BaseCondition.h"

namespace Core::FSM {
class PlayerFsm;
}

namespace Core::Player::FSM {

class PlayerCondition : public Core::FSM::BaseCondition<Core::FSM::PlayerFsm> {
public:
    PlayerCondition() = default;
};

} // namespace Core::Player::FSM
