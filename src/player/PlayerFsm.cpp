/*
 * Runs the player's super states and the sub states inside them, one evaluation per late update.
 * Start finds the companions and initialises the states; LateUpdate then tests the current super
 * state's exit condition, changes over if it holds, and walks the active and then the inactive sub
 * states. A change passes through ExitState, SwitchState and EnterState within one call, with
 * AwaitingState carrying the successor and currentStateStatus marking the change. The tasks
 * returned by Enter and Exit are not awaited, so parts of them may still be running when the
 * driver moves on.
 */
#include "src/player/PlayerFsm.h"

#include "engine/core/Log.h"
#include "src/combat/SpellCaster.h"
#include "src/core/RequireField.h"
#include "src/monsters/Brain.h"
#include "src/monsters/Monster.h"
#include "src/player/PlayerAction.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerDefinition.h"
#include "src/player/PlayerSubState.h"
#include "src/player/RequireSetting.h"

using Core::Player::FSM::PlayerSuperState;
using Core::Player::FSM::RequireSetting;

namespace Core::FSM {

void PlayerFsm::Start() {
    animHandler = GetComponent<Core::Player::PlayerAnimHandler>();
    spellCaster_ = GetComponent<SpellCaster>();
    playerDefinition_ = GetComponent<Core::Player::PlayerDefinition>();
    brain_ = GetComponent<Brain>();
    // Comes after the lookups because each state is handed this driver and may ask it for the
    // companions.
    Initialize();
}

void PlayerFsm::Initialize() {
    InitStates();
    // Set only after the states are initialised, since an Active status is what lets LateUpdate
    // evaluate them.
    currentStateStatus = Status::Active;
    currentAbilityStatus = Status::Active;
}

void PlayerFsm::InitStates() {
    for (const SuperStateHandle& listed : superStates) {
        PlayerSuperState& superState = listed.Checked();
        superState.Initialize(*this);
        for (const engine::Handle<PlayerSubState>& subState : superState.subStates) {
            subState->Initialize(*this);
        }
        for (const engine::Handle<Core::Player::FSM::PlayerAction>& action : superState.actions) {
            action->Initialize(*this);
        }
    }
}

void PlayerFsm::LateUpdate() {
    PlayerSuperState* current = currentSuperState.Get();
    // With no current super state, or in the middle of a change, there is nothing to evaluate.
    if (current == nullptr || currentStateStatus != Status::Active) {
        return;
    }
    if (RequireSetting(current->condition, *current, "condition").IsExit(*this)) {
        ExitState();
    }
    // A super state entered just now has its sub states evaluated in this same step.
    PlayerSuperState& superState = currentSuperState.Checked();
    // Works on the super state read again after the exit test, because ExitState may have replaced
    // the one in current. Executing comes before entering, so a sub state entered in this step is
    // first executed in a later one.
    ExecuteActiveStates(superState);
    EnterInactiveStates(superState);
}

void PlayerFsm::ExecuteActiveStates(PlayerSuperState& superState) {
    // Walks a copy because Exit can move a sub state out of activeStates, which would upset a loop
    // over the list itself. Both walks share walk_, so they must run one after the other and never
    // nested.
    walk_.assign(superState.activeStates.begin(), superState.activeStates.end());
    for (const engine::Handle<PlayerSubState>& listed : walk_) {
        PlayerSubState& subState = listed.Checked();
        subState.Execute(*this);
        // Tested after Execute, so a sub state still executes in the step in which it leaves.
        if (RequireSetting(subState.condition, subState, "condition").IsExit(*this)) {
            static_cast<void>(subState.Exit(*this)); // never waited for
        }
    }
}

void PlayerFsm::EnterInactiveStates(PlayerSuperState& superState) {
    // Those that left in the active walk stand at the end of this list and are asked too.
    walk_.assign(superState.inactiveStates.begin(), superState.inactiveStates.end());
    // A sub state that left a moment ago can therefore re-enter in the same step if its enter
    // condition holds.
    for (const engine::Handle<PlayerSubState>& listed : walk_) {
        PlayerSubState& subState = listed.Checked();
        if (RequireSetting(subState.condition, subState, "condition").IsEnter(*this)) {
            static_cast<void>(subState.Enter(*this)); // never waited for
        }
    }
}

void PlayerFsm::ExitState() {
    // Stays Await until EnterState finishes, so code called by Exit, GetTransition or Enter can
    // see that a change is under way.
    currentStateStatus = Status::Await;
    PlayerSuperState& leaving = currentSuperState.Checked();
    static_cast<void>(leaving.Exit(*this)); // never waited for
    // The successor is asked for once Exit has been called, while currentSuperState still names
    // the state being left.
    AwaitingState = leaving.GetTransition(*this);
    SwitchState();
}

void PlayerFsm::SwitchState() {
    // Without a successor the driver would wait for ever and the player would never act again, so the
    // super state it just left is entered again instead.
    if (AwaitingState.Get() == nullptr || AwaitingState == currentSuperState) {
        // currentSuperState can still be used for the name, because it changes only when the next
        // state's Enter runs.
        engine::Log::Error("PlayerFsm on '" + GetObject().GetName() + "': no other super state can follow '" +
                           currentSuperState->GetName() + "', so it is entered again");
        // The state's Exit has already been called, so entering it again gives it a matching
        // Enter.
        AwaitingState = currentSuperState;
    }
    EnterState();
}

void PlayerFsm::EnterState() {
    PlayerSuperState& entering = AwaitingState.Checked();
    static_cast<void>(entering.Enter(*this)); // never waited for; it makes itself current
    // Evaluation reopens only after Enter has been called and the new super state has made itself
    // current.
    currentStateStatus = Status::Active;
    // Cleared last, as it has served its purpose; the next ExitState fills it again.
    AwaitingState = nullptr;
}

engine::Task<> PlayerFsm::ActivateAnimation(int32_t hashkey, AnimationHandler::AnimationType animationType) {
    AnimationHandler::Drive(CORE::General::RequireField(animator, *this, "animator"), hashkey, animationType);
    // The animator has been driven before this returns, so a caller that awaits the task has
    // nothing left to wait for.
    return engine::Task<>::Completed();
}

// The brain, spell caster and body handles are not registered, since Start looks them up on the
// object.
void PlayerFsm::Reflect(engine::TypeBuilder<PlayerFsm>& type) {
    type.Field("animator", &PlayerFsm::animator)
        .Field("animHandler", &PlayerFsm::animHandler)
        .Field("currentStateStatus", &PlayerFsm::currentStateStatus)
        .Field("currentAbilityStatus", &PlayerFsm::currentAbilityStatus)
        .Field("superStates", &PlayerFsm::superStates)
        .Field("currentSuperState", &PlayerFsm::currentSuperState)
        .Field("AwaitingState", &PlayerFsm::AwaitingState)
        .Field("CurrentTarget", &PlayerFsm::CurrentTarget);
}

} // namespace Core::FSM
