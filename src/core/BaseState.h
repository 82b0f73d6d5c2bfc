#pragma once
// The shared base of every state asset. States are shared by every character that refers to them, so
// each operation takes the driver, which holds that character's run-time state. The defaults do nothing.
#include "engine/data/reflection/DataAsset.h"
#include "engine/task/Task.h"
#include "src/core/StateMachine.h"

#include <type_traits>

namespace Core::FSM {

template <typename T>
class BaseState : public engine::DataAsset {
public:
    virtual void Initialize(T& /*stateMachine*/) {}
    virtual void Execute(T& /*stateMachine*/) {}
    // Drivers never wait on these; the defaults are finished before they return.
    virtual engine::Task<> Enter(T& /*stateMachine*/) { return engine::Task<>::Completed(); }
    virtual engine::Task<> Exit(T& /*stateMachine*/) { return engine::Task<>::Completed(); }

protected:
    BaseState() { static_assert(std::is_base_of_v<StateMachine, T>, "states are driven by a StateMachine"); }
};

} // namespace Core::FSM
