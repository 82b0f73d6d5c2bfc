#pragma once
// The base of monster actions. They are initialised with their super state and nothing else calls them.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/BaseAction.h"
#include "src/monsters/MonsterCondition.h"
#include "src/monsters/MonsterFSM.h"

namespace Core::AI::BASE {

class MonsterAction : public Core::FSM::BaseAction<Core::FSM::MonsterFSM> {
public:
    engine::Handle<MonsterCondition> condition;

    static void Reflect(engine::TypeBuilder<MonsterAction>& type) {
        type.Field("condition", &MonsterAction::condition);
    }
};

} // namespace Core::AI::BASE

namespace Core::AI::Actions {

// The monsters' attack action; the fight loop does the attacking, so it adds nothing.
class MAttackAction : public Core::AI::BASE::MonsterAction {};

} // namespace Core::AI::Actions
