#pragma once
// Registers every game type (and the engine's) with the type registry, once per process.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterGameTypes();

void RegisterCoreFrameworkTypes(engine::TypeRegistry& registry);
void RegisterGameFlowTypes(engine::TypeRegistry& registry);

} // namespace game
