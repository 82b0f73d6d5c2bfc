#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterSdkTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
