#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
