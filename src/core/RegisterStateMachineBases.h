#pragma once
// Registers the state, condition and action bases for one driver type, so that the driver's concrete
// assets can name them as their bases. Each driver's subsystem calls it once, before its own types.
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/BaseAction.h"
#include "src/core/BaseCondition.h"
#include "src/core/BaseState.h"
#include "src/core/SubState.h"
#include "src/core/SuperState.h"

#include <string>

namespace Core::FSM {

template <typename T>
void RegisterStateMachineBases(engine::TypeRegistry& registry, const std::string& driverName) {
    const std::string of = "<" + driverName + ">";
    registry.Register<BaseState<T>, engine::DataAsset>("BaseState" + of);
    registry.Register<Player::FSM::SubState<T>, BaseState<T>>("SubState" + of,
                                                              &Player::FSM::SubState<T>::Reflect);
    registry.Register<Player::FSM::SuperState<T>, BaseState<T>>("SuperState" + of,
                                                                &Player::FSM::SuperState<T>::Reflect);
    registry.Register<BaseCondition<T>, engine::DataAsset>("BaseCondition" + of);
    registry.Register<BaseAction<T>, engine::DataAsset>("BaseAction" + of, &BaseAction<T>::Reflect);
}

} // namespace Core::FSM
