#pragma once
// A player super state (free, combat, dead): its condition, the super states it may hand over to in
// priority order, its sub states, and the actions allowed while it is current. There is one player, so the
// asset also keeps the player's run-time lists of active and inactive sub states.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/SuperState.h"
#include "src/player/PlayerCondition.h"

#include <vector>

namespace Core::FSM {
class PlayerFsm;
}
class PlayerSubState;

namespace Core::Player::FSM {

class PlayerAction;

class PlayerSuperState : public SuperState<Core::FSM::PlayerFsm> {
public:
    PlayerSuperState() = default;

    std::vector<engine::Handle<PlayerAction>> actions;
    engine::Handle<PlayerCondition> condition;
    std::vector<engine::Handle<PlayerSuperState>> transitions; // in priority order
    std::vector<engine::Handle<PlayerSubState>> subStates;
    // Run-time lists: active in the order they entered, inactive in the order they left.
    std::vector<engine::Handle<PlayerSubState>> activeStates;
    std::vector<engine::Handle<PlayerSubState>> inactiveStates;

    // Every sub state starts inactive, in the order of subStates.
    void Initialize(Core::FSM::PlayerFsm& stateMachine) override;
    // Makes this the driver's current super state.
    engine::Task<> Enter(Core::FSM::PlayerFsm& stateMachine) override;
    // Every sub state active when the exit begins leaves; the current super state is not changed here.
    engine::Task<> Exit(Core::FSM::PlayerFsm& stateMachine) override;

    // The first of transitions whose condition lets it in (the later ones are not asked), or none.
    PlayerSuperState* GetTransition(Core::FSM::PlayerFsm& stateMachine) const;
    // Whether actions holds this very action asset.
    bool CheckActionAvailability(const PlayerAction& action) const;

    static void Reflect(engine::TypeBuilder<PlayerSuperState>& type);
};

} // namespace Core::Player::FSM
