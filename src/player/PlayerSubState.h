#pragma once
// A player sub state (idle, move): it comes and goes inside the current super state by its own condition,
// moving itself between that super state's active and inactive lists.
#include "engine/core/Handle.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/SubState.h"
#include "src/player/PlayerCondition.h"

#include <vector>

namespace Core::FSM {
class PlayerFsm;
}

class PlayerSubState : public Core::Player::FSM::SubState<Core::FSM::PlayerFsm> {
public:
    PlayerSubState() = default;

    engine::Handle<Core::Player::FSM::PlayerCondition> condition;
    // Candidates for GetTransition; the driver does not use them.
    std::vector<engine::Handle<PlayerSubState>> transitions;

    void Initialize(Core::FSM::PlayerFsm& stateMachine) override;
    // Both act on the lists of the driver's current super state, which is the one that lists this state
    // whenever the driver calls them.
    engine::Task<> Enter(Core::FSM::PlayerFsm& stateMachine) override;
    engine::Task<> Exit(Core::FSM::PlayerFsm& stateMachine) override;

    // The first of transitions whose condition lets it in, or none. Nothing in the game calls it.
    PlayerSubState* GetTransition(Core::FSM::PlayerFsm& stateMachine) const;

    static void Reflect(engine::TypeBuilder<PlayerSubState>& type);
};
