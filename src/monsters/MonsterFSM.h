#pragma once
// Every monster's own state-machine driver. It runs the monster over super-state, sub-state and condition
// assets that all monsters share, so everything that belongs to one monster lives here: its running sub
// states, its current super state, its fight loop's cancellation and its movement speed, which the
// navigation agent and the animator's move parameter always follow.
#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "src/core/AnimationHandler.h"
#include "src/core/StateMachine.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace CORE::General {
class MPooledObj;
}
namespace Core::AI {
class MonsterAnimHandler;
}
namespace Core::AI::BASE {
class Monster;
class MonsterSuperState;
} // namespace Core::AI::BASE
class MonsterSubState;

namespace Core::FSM {

class MonsterFSM : public StateMachine {
public:
    // Gathers the monster's components, initialises every state and starts stepping.
    void Start() override;
    // The exit test of the current super state (and a switch when it holds), then the running pass over
    // the running sub states, then the entry pass over the current super state's available ones.
    void LateUpdate() override;

    // Initialises every super state, then its sub states, then its actions, in list order.
    void InitStates();

    // Trigger fires the parameter, Bool sets it to true; any other type does nothing.
    engine::Task<> ActivateAnimation(int32_t hashkey, AnimationHandler::AnimationType animationType);
    // Whether the player stands anywhere else than at the last position this reported as changed.
    bool IsPositionChanged();

    // Exits every running sub state, in order of entry, over a copy the driver keeps (each removes itself
    // from the running list as it exits), so that leaving a super state allocates nothing.
    void ExitRunningSubStates();

    float moveSpeed() const { return _moveSpeed; }
    // Stores the speed and passes it to the agent and to the animator's move parameter.
    void moveSpeed(float speed);

    const engine::Handle<CORE::General::MPooledObj>& _pooledObj() const { return pooledObj_; }
    const engine::Handle<Core::AI::BASE::Monster>& monster() const { return monster_; }
    const engine::Handle<engine::NavMeshAgent>& Agent() const { return Agent_; }

    engine::CancellationSource fightcancelToken;
    engine::Handle<engine::Animator> animator;
    engine::Handle<Core::AI::MonsterAnimHandler> animHandler;
    Status currentStateStatus = Status::Await;
    Status currentAbilityStatus = Status::Await;
    std::vector<engine::Handle<Core::AI::BASE::MonsterSuperState>> superStates;
    std::vector<engine::Handle<MonsterSubState>> activesubStates; // in order of entry
    engine::Handle<Core::AI::BASE::MonsterSuperState> currentSuperState;
    engine::Handle<Core::AI::BASE::MonsterSuperState> AwaitingState;

    static void Reflect(engine::TypeBuilder<MonsterFSM>& type);

protected:
    // InitStates and both statuses Active, without gathering components.
    void Initialize();

private:
    void ExitState();
    void SwitchState();
    void EnterState();
    void RunActiveSubStates();
    void EnterAvailableSubStates();
    bool IsRunning(const MonsterSubState& subState) const;
    void SetAnimatorSpeed();

    // Reused, so a pass allocates nothing; each holds as many as a super state has sub states.
    std::vector<engine::Handle<MonsterSubState>> runningPass_;
    std::vector<engine::Handle<MonsterSubState>> exitPass_;
    glm::vec3 prevPos{0.0f};
    engine::Handle<CORE::General::MPooledObj> pooledObj_;
    float _moveSpeed = 0.0f;
    engine::Handle<Core::AI::BASE::Monster> monster_;
    engine::Handle<engine::NavMeshAgent> Agent_;
};

} // namespace Core::FSM
