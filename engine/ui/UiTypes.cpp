#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
