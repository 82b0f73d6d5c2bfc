#include "src/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/data/reflection/TypeRegistry.h"

namespace game {

void RegisterGameTypes() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    engine::RegisterEngineTypes();
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    // In subsystem order: a later subsystem's types may derive from an earlier one's.
    RegisterCoreFrameworkTypes(registry);
    RegisterGameFlowTypes(registry);
    RegisterPlayerControlTypes(registry);
    RegisterPlayerBodyTypes(registry);
    RegisterSpellTypes(registry);
    RegisterHitDeliveryTypes(registry);
    RegisterMonsterTypes(registry);
    RegisterSpawningTypes(registry);
}

} // namespace game
