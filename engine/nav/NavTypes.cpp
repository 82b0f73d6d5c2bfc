#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
