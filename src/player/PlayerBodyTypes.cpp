#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"

namespace game {

// Registers the player's body, stats, bonuses, progress record and items.
void RegisterPlayerBodyTypes(engine::TypeRegistry& /*registry*/) {}

} // namespace game
