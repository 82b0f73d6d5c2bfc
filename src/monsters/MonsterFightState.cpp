/*
 * Runs a monster's attacks as a coroutine that outlives the Enter call that started it. The state
 * asset is shared, so the cancellation source lives in each monster's driver: Enter replaces it,
 * Exit cancels it, and the loop keeps the token it was given.
 */
#include "src/monsters/MonsterFightState.h"

#include "engine/core/Runtime.h"
#include "engine/task/Delays.h"
#include "src/monsters/Monster.h"
#include "src/monsters/MonsterAnimHandler.h"
#include "src/monsters/MonsterPlayerState.h"

namespace Core::AI::States::SubState {

void MonsterFightState::Initialize(Core::FSM::MonsterFSM& fsm) {
    MonsterSubState::Initialize(fsm);
    animationData.HashKey = fsm.animHandler->BasicShotHash;
}

engine::Task<> MonsterFightState::Enter(Core::FSM::MonsterFSM& fsm) {
    engine::FireAndForget(MonsterSubState::Enter(fsm));
    // The source must be replaced before the loop takes its token, because Exit cancelled the
    // previous one.
    fsm.fightcancelToken = engine::CancellationSource();
    engine::FireAndForget(FightState(fsm.fightcancelToken.Token(), fsm));
    return engine::Task<>::Completed();
}

engine::Task<> MonsterFightState::Exit(Core::FSM::MonsterFSM& fsm) {
    engine::FireAndForget(MonsterSubState::Exit(fsm));
    fsm.fightcancelToken.Cancel();
    return engine::Task<>::Completed();
}

engine::Task<> MonsterFightState::FightState(engine::CancellationToken cancellationToken,
                                             Core::FSM::MonsterFSM& MonsterFsm) {
    // The driver is reached through a handle after every pause: a monster destroyed meanwhile ends the
    // loop with a missing-reference error instead of a touch of freed memory.
    const engine::Handle<Core::FSM::MonsterFSM> fsm(&MonsterFsm);
    // Read once per loop, so a changed interval takes effect only at the next Enter.
    const glm::vec2 attackFreq = fsm->monster()->attackFrequency();
    fsm->GetTransform().LookAt(fsm->monster()->playerTransform->GetPosition());
    while (!cancellationToken.IsCancellationRequested() && !Core::AI::BASE::PlayerIsDead(*fsm->monster())) {
        const engine::Handle<engine::Transform> target = fsm->monster()->target;
        // Drawn anew for each attack: an interval of 1 to 3 gives pauses between one and three
        // seconds.
        const float wait = engine::Runtime::Current().GetRandom().Range(attackFreq.x, attackFreq.y);
        engine::FireAndForget(fsm->ActivateAnimation(animationData.HashKey, animationData.CallType));
        fsm->monster()->PlaySound();
        fsm->GetTransform().LookAt(target->GetPosition());
        co_await engine::DelaySeconds(wait);
    }
}

} // namespace Core::AI::States::SubState
