#include "engine/EngineTypes.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    TypeRegistry& registry = TypeRegistry::Instance();
    // Data first: it registers the engine's base types that the other modules derive from.
    RegisterDataTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterNavTypes(registry);
    RegisterAnimTypes(registry);
    RegisterInputTypes(registry);
    RegisterAudioTypes(registry);
    RegisterFxTypes(registry);
    RegisterUiTypes(registry);
    RegisterViewTypes(registry);
    RegisterSdkTypes(registry);
}

} // namespace engine
