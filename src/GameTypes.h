#pragma once
// Registers every game type (and the engine's) with the type registry, once per process.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterGameTypes();

void RegisterCoreFrameworkTypes(engine::TypeRegistry& registry);
void RegisterGameFlowTypes(engine::TypeRegistry& registry);
void RegisterPlayerControlTypes(engine::TypeRegistry& registry);
void RegisterPlayerBodyTypes(engine::TypeRegistry& registry);
void RegisterSpellTypes(engine::TypeRegistry& registry);
void RegisterHitDeliveryTypes(engine::TypeRegistry& registry);
void RegisterMonsterTypes(engine::TypeRegistry& registry);
void RegisterSpawningTypes(engine::TypeRegistry& registry);

} // namespace game
