/*
 * Holds a list of super state handles, filled through the registered field and read through a
 * const accessor.
 */
#pragma once
// An authoring catalogue of super states; no game code reads it.
#include "engine/core/Handle.h"
#include "engine/data/reflection/DataAsset.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "src/core/SuperState.h"

#include <vector>

namespace Core::Player::FSM {

class SuperStateTable : public engine::DataAsset {
public:
    // No copy is made: the reference is good only while the table exists.
    const std::vector<engine::Handle<SuperState<StateMachine>>>& states() const { return states_; }

    static void Reflect(engine::TypeBuilder<SuperStateTable>& type) {
        // Data refers to the list as "states", whatever the member is called.
        type.Field("states", &SuperStateTable::states_).Menu("SuperStateTable", "CORE/SuperStateTable", 1);
    }

private:
    std::vector<engine::Handle<SuperState<StateMachine>>> states_;
};

} // namespace Core::Player::FSM
