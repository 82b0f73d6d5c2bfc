#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
