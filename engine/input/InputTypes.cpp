#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
