#pragma once
// The player's state-machine driver: late in every frame it tests the current super state's exit, hands
// over to the next super state and runs the sub states inside it. It is also the hub that conditions,
// actions and spells read: the current target, the single ability slot, the animator and the player's
// companion components.
#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/AnimationHandler.h"
#include "src/core/StateMachine.h"
#include "src/player/PlayerSuperState.h"

#include <vector>

class Brain;
class SpellCaster;
class PlayerSubState;
namespace Core::AI::BASE {
class Monster;
}
namespace Core::Player {
class PlayerAnimHandler;
class PlayerDefinition;
} // namespace Core::Player

namespace Core::FSM {

class PlayerFsm : public StateMachine {
public:
    using SuperStateHandle = engine::Handle<Core::Player::FSM::PlayerSuperState>;

    // The companions on the same object, found on the first frame.
    const engine::Handle<Brain>& brain() const { return brain_; }
    const engine::Handle<Core::Player::PlayerDefinition>& _playerDefinition() const {
        return playerDefinition_;
    }
    const engine::Handle<SpellCaster>& _spellCaster() const { return spellCaster_; }

    // Drives ActivateAnimation and the dead super state's "Alive" flag.
    engine::Handle<engine::Animator> animator;
    // Replaced on the first frame by the handler on the same object.
    engine::Handle<Core::Player::PlayerAnimHandler> animHandler;
    // Active while the driver evaluates; Await only inside a change of super state.
    Status currentStateStatus = Status::Await;
    // The ability slot: Active free, Await taken by a running action.
    Status currentAbilityStatus = Status::Await;
    std::vector<SuperStateHandle> superStates; // in initialisation order
    // The authored initial super state is taken over as it is: its Enter does not run.
    SuperStateHandle currentSuperState;
    // The super state chosen by the last exit, until it is entered.
    SuperStateHandle AwaitingState;
    // Written by the brain; none when there is no target.
    engine::Handle<Core::AI::BASE::Monster> CurrentTarget;

    // Initialises every listed super state, then its sub states, then its actions (once per listing).
    void InitStates();
    // Nothing calls it.
    void InitActions() {}
    // Trigger fires the parameter, Bool sets it to true; any other type does nothing. Finished at once.
    engine::Task<> ActivateAnimation(int32_t hashkey, AnimationHandler::AnimationType animationType);

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<PlayerFsm>& type);

protected:
    // InitStates, then both statuses Active: the first frame does this once it has found the companions.
    void Initialize();

private:
    void ExitState();
    void SwitchState();
    void EnterState();
    void ExecuteActiveStates(Core::Player::FSM::PlayerSuperState& superState);
    void EnterInactiveStates(Core::Player::FSM::PlayerSuperState& superState);

    engine::Handle<Brain> brain_;
    engine::Handle<Core::Player::PlayerDefinition> playerDefinition_;
    engine::Handle<SpellCaster> spellCaster_;
    // The list a sub-state walk visits, copied when the walk begins (the walk's states move between lists).
    std::vector<engine::Handle<PlayerSubState>> walk_;
};

} // namespace Core::FSM
