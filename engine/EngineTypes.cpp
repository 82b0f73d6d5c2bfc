/*
 * Fills the one shared type registry by passing it to each module's registration function in turn;
 * a static flag makes every later call return at once.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/reflection/DataTypes.h"
#include "engine/data/reflection/TypeRegistry.h"
#include "engine/fx/FxTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/sdk/SdkTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/view/ViewTypes.h"

namespace engine {

void RegisterEngineTypes() {
    static bool registered = false;
    if (registered) {
        return;
    }
    // Set before the modules run, so a nested call returns instead of registering twice. A
    // registration that throws is therefore not tried again.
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
