#pragma once
// The base of upper-level states; their sub states run inside them.
#include "src/core/AnimationHandler.h"
#include "src/core/BaseState.h"

#include <string>

namespace Core::Player::FSM {

template <typename T>
class SuperState : public Core::FSM::BaseState<T> {
public:
    SuperState() = default;

    // The authored display name; the game itself never reads it.
    const std::string& _name() const { return name_; }

    AnimationHandler::AnimationData animationData;

    static void Reflect(engine::TypeBuilder<SuperState>& type) {
        type.Field("_name", &SuperState::name_).Field("animationData", &SuperState::animationData);
    }

private:
    std::string name_;
};

} // namespace Core::Player::FSM
