/*
 * Holds a list of state handles that is filled through the registered field and handed out
 * read-only.
 */
#pragma once
// An authoring catalogue of sub states; no game code reads it.
#include "engine/core/Handle.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/BaseState.h"

#include <vector>

namespace Core::Player::FSM {

class SubStateTable : public engine::DataAsset {
public:
    // Returns a reference to the table's own list, so it must not outlive the table.
    const std::vector<engine::Handle<Core::FSM::BaseState<StateMachine>>>& states() const { return states_; }

    static void Reflect(engine::TypeBuilder<SubStateTable>& type) {
        // The data name is "states", without the member's underscore.
        type.Field("states", &SubStateTable::states_).Menu("SubStateTable", "CORE/SubStateTable", 1);
    }

private:
    std::vector<engine::Handle<Core::FSM::BaseState<StateMachine>>> states_;
};

} // namespace Core::Player::FSM
