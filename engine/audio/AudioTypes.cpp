#include "engine/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
