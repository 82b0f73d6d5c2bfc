#pragma once
// An angry monster within reach of the player: its fight loop attacks at once, then after a random pause
// between the monster's shortest and longest attack interval, until the state is left or the player dies.
#include "engine/task/Cancellation.h"
#include "src/monsters/MonsterSubState.h"

namespace Core::AI::States::SubState {

class MonsterFightState : public ::MonsterSubState {
public:
    // The attack animation is keyed by the monster's BasicShotHash.
    void Initialize(Core::FSM::MonsterFSM& fsm) override;
    // A new cancellation source for a new loop, which makes its first attack inside this call.
    engine::Task<> Enter(Core::FSM::MonsterFSM& fsm) override;
    // Cancels the loop, which notices it at its next loop head, after the pause in progress.
    engine::Task<> Exit(Core::FSM::MonsterFSM& fsm) override;

    // The fight loop. It deals no damage itself: the attack animation's events do.
    engine::Task<> FightState(engine::CancellationToken cancellationToken, Core::FSM::MonsterFSM& MonsterFsm);
};

} // namespace Core::AI::States::SubState
