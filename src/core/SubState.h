#pragma once
// The base of lower-level states, which run inside the current super state.
#include "src/core/AnimationHandler.h"
#include "src/core/BaseState.h"

namespace Core::Player::FSM {

template <typename T>
class SubState : public Core::FSM::BaseState<T> {
public:
    // CallType is authored; the concrete state fills HashKey from its character's handler where it needs one.
    AnimationHandler::AnimationData animationData;

    static void Reflect(engine::TypeBuilder<SubState>& type) {
        type.Field("animationData", &SubState::animationData);
    }

protected:
    SubState() = default;
};

} // namespace Core::Player::FSM
