#pragma once
// The test that decides when a state may be entered and when it must be left (for an action: whether it
// may run now). A condition that overrides neither never lets its state in and never forces it out.
#include "engine/data/reflection/DataAsset.h"
#include "src/core/StateMachine.h"

#include <type_traits>

namespace Core::FSM {

template <typename T>
class BaseCondition : public engine::DataAsset {
public:
    virtual bool IsEnter(T& /*stateMachine*/) { return false; }
    virtual bool IsExit(T& /*stateMachine*/) { return false; }

protected:
    BaseCondition() { static_assert(std::is_base_of_v<StateMachine, T>, "conditions test a StateMachine"); }
};

} // namespace Core::FSM
