#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"

namespace game {

// Registers the spells, damage rolls, spell caster and cooldown buttons.
void RegisterSpellTypes(engine::TypeRegistry& /*registry*/) {}

} // namespace game
