#pragma once
// The base of what a character may do while in a super state (the player's spells among them). Callers
// ask through Call; the concrete action's Call decides whether Invoke runs and which of OnComplete and
// OnFailed follows.
#include "engine/data/reflection/DataAsset.h"
#include "engine/task/Task.h"
#include "src/core/AnimationHandler.h"
#include "src/core/StateMachine.h"

#include <type_traits>

namespace Core::FSM {

template <typename T>
class BaseAction : public engine::DataAsset {
public:
    // The parameter the action drives when it runs; the concrete action fills HashKey where it needs one.
    AnimationHandler::AnimationData animationData;

    virtual void Initialize(T& /*stateMachine*/) {}
    virtual void Call(T& /*stateMachine*/) {}

    static void Reflect(engine::TypeBuilder<BaseAction>& type) {
        type.Field("TotalDelay", &BaseAction::TotalDelay)
            .Field("castDelay", &BaseAction::castDelay)
            .Field("animationData", &BaseAction::animationData);
    }

protected:
    BaseAction() { static_assert(std::is_base_of_v<StateMachine, T>, "actions are run by a StateMachine"); }

    virtual engine::Task<> Invoke(T& /*stateMachine*/) { return engine::Task<>::Completed(); }
    virtual engine::Task<> OnFailed(T& /*stateMachine*/) { return engine::Task<>::Completed(); }
    virtual engine::Task<> OnComplete(T& /*stateMachine*/) { return engine::Task<>::Completed(); }

    // Seconds: the whole cast animation, and from the start to the cast moment. The cast timeline writes
    // both before it reads them.
    float TotalDelay = 0.0f;
    float castDelay = 0.0f;
};

} // namespace Core::FSM
