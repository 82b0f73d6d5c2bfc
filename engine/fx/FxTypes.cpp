#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterFxTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
