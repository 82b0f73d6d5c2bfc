#pragma once
// Registers the publisher SDK stand-in's types with the type registry. The engine's RegisterEngineTypes calls
// it once per process, after the data module's base types.
namespace engine {

class TypeRegistry;

void RegisterSdkTypes(TypeRegistry& registry);

} // namespace engine
