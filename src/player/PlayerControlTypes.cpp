#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"

namespace game {

// Registers the player's driver, its states, conditions and actions, and the walking controllers.
void RegisterPlayerControlTypes(engine::TypeRegistry& /*registry*/) {}

} // namespace game
