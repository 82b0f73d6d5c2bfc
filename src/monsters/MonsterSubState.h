#pragma once
// The base of the monsters' lower-level states. Entering joins the driver's running list and leaving
// leaves it; the concrete states add their own steps after these.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Delays.h"
#include "src/core/SubState.h"
#include "src/monsters/MonsterFSM.h"

namespace Core::AI::BASE {
class MonsterCondition;
}

class MonsterSubState : public Core::Player::FSM::SubState<Core::FSM::MonsterFSM> {
public:
    // Appends this state to the running list, with no test for a duplicate.
    engine::Task<> Enter(Core::FSM::MonsterFSM& stateMachine) override;
    // Removes its first occurrence from the running list, if any.
    engine::Task<> Exit(Core::FSM::MonsterFSM& stateMachine) override;

    // Its entry test starts the state, its exit test stops it.
    engine::Handle<Core::AI::BASE::MonsterCondition> condition;

    static void Reflect(engine::TypeBuilder<MonsterSubState>& type);
};
