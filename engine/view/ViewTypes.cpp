#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterViewTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
