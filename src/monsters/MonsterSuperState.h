#pragma once
// An upper-level state of the monsters, shared by every monster that lists it. It offers its sub states
// to the driver through availableStates; the running ones live in each monster's driver.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/task/Delays.h"
#include "src/core/SuperState.h"
#include "src/monsters/MonsterFSM.h"

#include <vector>

class MonsterSubState;

namespace Core::AI::BASE {

class MonsterAction;
class MonsterCondition;

class MonsterSuperState : public Core::Player::FSM::SuperState<Core::FSM::MonsterFSM> {
public:
    // Empties activeStates and makes availableStates a fresh copy of subStates.
    void Initialize(Core::FSM::MonsterFSM& stateMachine) override;
    // Becomes the driver's current super state.
    engine::Task<> Enter(Core::FSM::MonsterFSM& stateMachine) override;
    // Exits every sub state running when it begins, in list order.
    engine::Task<> Exit(Core::FSM::MonsterFSM& stateMachine) override;

    // The first transition whose entry test holds, in list order; none when none does.
    MonsterSuperState* GetTransition(Core::FSM::MonsterFSM& stateMachine) const;
    bool CheckActionAvailability(const MonsterAction& action) const;

    std::vector<engine::Handle<MonsterAction>> actions;
    engine::Handle<MonsterCondition> condition;
    std::vector<engine::Handle<MonsterSuperState>> transitions; // in priority order
    std::vector<engine::Handle<MonsterSubState>> subStates;
    std::vector<engine::Handle<MonsterSubState>> activeStates; // emptied by Initialize; unused otherwise
    std::vector<engine::Handle<MonsterSubState>> availableStates;

    static void Reflect(engine::TypeBuilder<MonsterSuperState>& type);
};

} // namespace Core::AI::BASE
