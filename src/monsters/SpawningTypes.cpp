#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"
#include "src/monsters/AICaptain.h"
#include "src/monsters/Brain.h"

namespace game {

// Registers spawn pools, the factory, the registry, the brain and the monster casters.
void RegisterSpawningTypes(engine::TypeRegistry& registry) {
    registry.Register<Brain, engine::Component>("Brain", &Brain::Reflect);
    registry.Register<AICaptain, engine::Component>("AICaptain", &AICaptain::Reflect);
}

} // namespace game
