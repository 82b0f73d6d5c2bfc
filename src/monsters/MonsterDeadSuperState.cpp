/*
 * Carries out a monster's death in one entry that never pauses: Enter starts its tasks without
 * waiting for them and returns a completed task. The asset is shared, so everything Enter changes
 * is reached through the driver passed in.
 */
#include "src/monsters/MonsterDeadSuperState.h"

#include "engine/physics/CapsuleCollider.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/MPooledObj.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterAnimHandler.h"
#include "src/monsters/MonsterDeadInfo.h"
#include "src/monsters/MonsterStateSetting.h"

namespace Core::AI::States::SuperStates {

void MonsterDeadSuperState::Initialize(Core::FSM::MonsterFSM& monsterFsm) {
    MonsterSuperState::Initialize(monsterFsm);
    // Each driver's initialisation writes this key into the shared asset, so monsters using one
    // asset need the same DeathHash.
    animationData.HashKey = monsterFsm.animHandler->DeathHash;
}

engine::Task<> MonsterDeadSuperState::Enter(Core::FSM::MonsterFSM& monsterFsm) {
    engine::FireAndForget(MonsterSuperState::Enter(monsterFsm));
    engine::FireAndForget(monsterFsm.ActivateAnimation(animationData.HashKey, animationData.CallType));
    Core::AI::BASE::Monster& monster = *monsterFsm.monster();
    monster.collider()->SetEnabled(false);
    monster._canvas->SetActive(false);
    AICaptain::Instance().RemoveMonster(monsterFsm.monster());
    engine::FireAndForget(monsterFsm._pooledObj()->ReturnToPoolWithDelay());
    // Experience and position are copied by value here, so the record still names the place of
    // death after the monster is moved.
    const MonsterDeadInfo info(monster.givenExp(), monsterFsm.GetTransform().GetPosition());
    Core::AI::BASE::RequireSetting(deadEvent, *this, "deadEvent").Raise(info);
    return engine::Task<>::Completed();
}

void MonsterDeadSuperState::Reflect(engine::TypeBuilder<MonsterDeadSuperState>& type) {
    type.Field("deadEvent", &MonsterDeadSuperState::deadEvent)
        .Menu("MonsterDeadState", "AI/FSM/SuperState/MonsterDeadState");
}

} // namespace Core::AI::States::SuperStates
