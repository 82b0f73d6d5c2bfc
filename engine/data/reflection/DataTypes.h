#pragma once
// Registers the engine's base types (scene object, component, data asset, transform) with the type registry.
// Every other module's types derive from them, so RegisterEngineTypes calls this first.
namespace engine {

class TypeRegistry;

void RegisterDataTypes(TypeRegistry& registry);

} // namespace engine
