#pragma once
// The super state of a dead monster: on entry it plays the death, takes the monster out of the fight,
// sends it back to its pool and announces its death with the experience it gives.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/TypedGameEvents.h"
#include "src/monsters/MonsterSuperState.h"

namespace Core::AI::States::SuperStates {

class MonsterDeadSuperState : public Core::AI::BASE::MonsterSuperState {
public:
    // The base step, then the monster's death key as this state's animation key.
    void Initialize(Core::FSM::MonsterFSM& monsterFsm) override;
    // In order: current, death animation, collider and canvas off, out of the live list, return to the
    // pool started, then the death notification last, so every listener sees the monster already gone.
    engine::Task<> Enter(Core::FSM::MonsterFSM& monsterFsm) override;

    static void Reflect(engine::TypeBuilder<MonsterDeadSuperState>& type);

private:
    engine::Handle<Core::EVENTS::MonsterDeadEvent::MonsterDeadEvent> deadEvent;
};

} // namespace Core::AI::States::SuperStates
