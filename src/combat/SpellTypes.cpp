#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/combat/DamageRoll.h"

namespace game {

// Registers the spells, damage rolls, spell caster and cooldown buttons.
void RegisterSpellTypes(engine::TypeRegistry& registry) {
    using namespace Core::Player::Spell;
    registry.Register<Damage>("Damage", &Damage::Reflect);
}

} // namespace game
