#pragma once
// Registers the physics module's types (settings, colliders, bodies, the character controller) with the type
// registry. The engine's RegisterEngineTypes calls it once per process, after the data module's base types.
namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace engine
