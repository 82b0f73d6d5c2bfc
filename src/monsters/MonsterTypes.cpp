#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"

namespace game {

// Registers the monster's driver, states, conditions, body, data record and hit handler.
void RegisterMonsterTypes(engine::TypeRegistry& /*registry*/) {}

} // namespace game
