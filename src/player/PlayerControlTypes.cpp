/*
 * Enters the classes that control the player into the type registry, each under a string name with
 * its base type and, for nearly all, a Reflect function. The order runs from base to derived:
 * PlayerCondition, PlayerAction, PlayerSubState and PlayerSuperState each precede the classes
 * built on them. The registry can be searched by these strings, so changing one breaks a lookup
 * that still uses the old name.
 */
#include "engine/data/reflection/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/combat/BasicShotCondition.h"
#include "src/combat/DescentTearsCondition.h"
#include "src/core/RegisterStateMachineBases.h"
#include "src/player/CombatStateCondition.h"
#include "src/player/CombatSuperState.h"
#include "src/player/CraftAction.h"
#include "src/player/CraftCondition.h"
#include "src/player/DeadStateCondition.h"
#include "src/player/DeadSuperState.h"
#include "src/player/FreeStateCondition.h"
#include "src/player/FreeSuperState.h"
#include "src/player/GetDamageAction.h"
#include "src/player/GetDamageCondition.h"
#include "src/player/IdleCondition.h"
#include "src/player/IdleState.h"
#include "src/player/MoveCondition.h"
#include "src/player/MoveState.h"
#include "src/player/PlayerAction.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerCondition.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerFsm.h"
#include "src/player/PlayerSubState.h"
#include "src/player/PlayerSuperState.h"
#include "src/player/SubStateTable.h"
#include "src/player/SuperStateTable.h"
#include "src/player/ThirdPersonController.h"

namespace game {

// Registers the player's driver, its states, conditions and actions, and the walking controllers.
void RegisterPlayerControlTypes(engine::TypeRegistry& registry) {
    using namespace Core::Player::FSM;
    using namespace Core::Player::FSM::Condition;
    using namespace Core::Player::FSM::State::SuperState;
    using namespace Core::Player::FSM::State::SubState;
    using namespace Core::Player::FSM::Action;
    using Core::FSM::PlayerFsm;

    // The driver and its animation keys.
    Core::FSM::RegisterStateMachineBases<PlayerFsm>(registry, "PlayerFsm");
    // The driver's own parent is the plain StateMachine, while the bases named further down, such
    // as BaseCondition<PlayerFsm>, are templates that take the driver as their parameter.
    registry.Register<PlayerFsm, StateMachine>("PlayerFsm", &PlayerFsm::Reflect);
    registry.Register<Core::Player::PlayerAnimHandler, AnimationHandler>(
        "PlayerAnimHandler", &Core::Player::PlayerAnimHandler::Reflect);

    // Conditions.
    registry.Register<PlayerCondition, Core::FSM::BaseCondition<PlayerFsm>>("PlayerCondition");
    // Admits a living player without a target; gaining a target or dying turns its exit test true.
    registry.Register<FreeStateCondition, PlayerCondition>("FreeStateCondition",
                                                           &FreeStateCondition::Reflect);
    registry.Register<CombatStateCondition, PlayerCondition>("CombatStateCondition",
                                                             &CombatStateCondition::Reflect);
    registry.Register<DeadStateCondition, PlayerCondition>("DeadStateCondition",
                                                           &DeadStateCondition::Reflect);
    // Idle and move read the same speed from opposite sides of 0: a speed of 0 admits idle, 0.5
    // admits move, and the enter test of one is the exit test of the other.
    registry.Register<IdleCondition, PlayerCondition>("IdleCondition", &IdleCondition::Reflect);
    registry.Register<MoveCondition, PlayerCondition>("MoveCondition", &MoveCondition::Reflect);
    // This condition and the next come from the combat headers, but they derive from
    // PlayerCondition and so must follow its registration.
    registry.Register<BasicShotCondition, PlayerCondition>("BasicShotCondition",
                                                           &BasicShotCondition::Reflect);
    registry.Register<DescentTearsCondition, PlayerCondition>("DescentTearsCondition",
                                                              &DescentTearsCondition::Reflect);
    registry.Register<CraftCondition, PlayerCondition>("CraftCondition", &CraftCondition::Reflect);
    // An action guarded by this condition is refused even when its super state lists it and the
    // slot is free: IsEnter returns false, so the request goes to OnFailed and never reaches
    // Invoke.
    registry.Register<GetDamageCondition, PlayerCondition>("GetDamageCondition",
                                                           &GetDamageCondition::Reflect);

    // Actions.
    registry.Register<PlayerAction, Core::FSM::BaseAction<PlayerFsm>>("PlayerAction", &PlayerAction::Reflect);
    registry.Register<CraftAction, PlayerAction>("CraftAction", &CraftAction::Reflect);
    // Its Reflect adds only a menu entry; the condition field and the Call operation are bound
    // once, by PlayerAction.
    registry.Register<GetDamageAction, PlayerAction>("GetDamageAction", &GetDamageAction::Reflect);

    // States, and the authoring catalogues, which list states of any driver.
    registry.Register<PlayerSubState, SubState<PlayerFsm>>("PlayerSubState", &PlayerSubState::Reflect);
    // IdleState and MoveState declare no members of their own, so they differ in type and menu
    // entry, not in behaviour written in the class.
    registry.Register<IdleState, PlayerSubState>("IdleState", &IdleState::Reflect);
    registry.Register<MoveState, PlayerSubState>("MoveState", &MoveState::Reflect);
    registry.Register<PlayerSuperState, SuperState<PlayerFsm>>("PlayerSuperState",
                                                               &PlayerSuperState::Reflect);
    // The registered name is FreeSuperState while the menu label reads FreeState; the two strings
    // are separate, and a lookup by type name needs the first.
    registry.Register<FreeSuperState, PlayerSuperState>("FreeSuperState", &FreeSuperState::Reflect);
    registry.Register<CombatSuperState, PlayerSuperState>("CombatSuperState", &CombatSuperState::Reflect);
    registry.Register<DeadSuperState, PlayerSuperState>("DeadSuperState", &DeadSuperState::Reflect);
    // Runs the helper again with StateMachine as the driver. Template instances for two drivers
    // are unrelated classes, even though PlayerFsm derives from StateMachine, so the first run
    // does not stand in for this one.
    Core::FSM::RegisterStateMachineBases<StateMachine>(registry, "StateMachine");
    registry.Register<SubStateTable, engine::DataAsset>("SubStateTable", &SubStateTable::Reflect);
    registry.Register<SuperStateTable, engine::DataAsset>("SuperStateTable", &SuperStateTable::Reflect);

    // The walking controllers.
    registry.Register<ThirdPersonController, engine::Component>("ThirdPersonController",
                                                                &ThirdPersonController::Reflect);
    // Needs its full path because the class lives under RPG::Player::Control, outside the
    // namespaces opened at the top of this function.
    registry.Register<RPG::Player::Control::PlayerController, engine::Component>(
        "PlayerController", &RPG::Player::Control::PlayerController::Reflect);
}

} // namespace game
