#include "engine/data/TypeRegistry.h"
#include "src/GameTypes.h"

namespace game {

void RegisterCoreFrameworkTypes(engine::TypeRegistry& registry) {
    (void)registry;
}

} // namespace game
