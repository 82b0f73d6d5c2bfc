#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"

namespace game {

// Registers spawn pools, the factory, the registry, the brain and the monster casters.
void RegisterSpawningTypes(engine::TypeRegistry& /*registry*/) {}

} // namespace game
