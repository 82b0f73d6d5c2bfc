#pragma once
// Registers the navigation module's types (static geometry and agents) with the type registry. The engine's
// RegisterEngineTypes calls it once per process, after the data module's base types.
namespace engine {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& registry);

} // namespace engine
