#include "engine/sdk/SdkTypes.h"

#include "engine/data/reflection/TypeRegistry.h"

namespace engine {

// The SDK stand-in is a service reached from code; it has no components or data assets to register.
void RegisterSdkTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace engine
