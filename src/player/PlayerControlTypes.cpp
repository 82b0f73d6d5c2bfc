#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/core/RegisterStateMachineBases.h"
#include "src/player/PlayerAction.h"
#include "src/player/PlayerAnimHandler.h"
#include "src/player/PlayerCondition.h"
#include "src/player/PlayerFsm.h"
#include "src/player/PlayerSubState.h"
#include "src/player/PlayerSuperState.h"

namespace game {

// Registers the player's driver, its states, conditions and actions, and the walking controllers.
void RegisterPlayerControlTypes(engine::TypeRegistry& registry) {
    using namespace Core::Player::FSM;
    using Core::FSM::PlayerFsm;

    Core::FSM::RegisterStateMachineBases<PlayerFsm>(registry, "PlayerFsm");
    registry.Register<PlayerFsm, StateMachine>("PlayerFsm", &PlayerFsm::Reflect);
    registry.Register<Core::Player::PlayerAnimHandler, AnimationHandler>(
        "PlayerAnimHandler", &Core::Player::PlayerAnimHandler::Reflect);

    registry.Register<PlayerCondition, Core::FSM::BaseCondition<PlayerFsm>>("PlayerCondition");
    registry.Register<PlayerAction, Core::FSM::BaseAction<PlayerFsm>>("PlayerAction", &PlayerAction::Reflect);
    registry.Register<PlayerSubState, SubState<PlayerFsm>>("PlayerSubState", &PlayerSubState::Reflect);
    registry.Register<PlayerSuperState, SuperState<PlayerFsm>>("PlayerSuperState",
                                                               &PlayerSuperState::Reflect);
}

} // namespace game
