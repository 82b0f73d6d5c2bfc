/*
 * Turns a condition handle into a usable reference, or throws an error that names the owner and
 * tells a handle never set from one whose target was destroyed.
 */
#include "src/player/PlayerCondition.h"

#include "engine/core/Error.h"

namespace Core::Player::FSM {

PlayerCondition& ConditionOf(const engine::Handle<PlayerCondition>& condition, const engine::Object& owner) {
    if (PlayerCondition* found = condition.Get()) {
        return *found;
    }
    throw engine::MissingReferenceError("'" + owner.GetName() + "': condition " +
                                        (condition.IsEmpty() ? "is not set" : "was destroyed"));
}

} // namespace Core::Player::FSM
