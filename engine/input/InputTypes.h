#pragma once
// Registers the input module's types (the relay, the player input and the on-screen controls) with the type
// registry. The engine's RegisterEngineTypes calls it once per process, after the data module's base types.
namespace engine {

class TypeRegistry;

void RegisterInputTypes(TypeRegistry& registry);

} // namespace engine
