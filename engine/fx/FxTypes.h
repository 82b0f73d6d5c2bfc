#pragma once
// Registers the particle effect with the type registry. The engine's RegisterEngineTypes calls it once per
// process, after the data module's base types.
namespace engine {

class TypeRegistry;

void RegisterFxTypes(TypeRegistry& registry);

} // namespace engine
