/*
 * Registers nothing: the registry passed in is left untouched.
 */
#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterDataTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
