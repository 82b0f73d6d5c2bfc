#pragma once
// Registers the animation module's types (controllers, their states and transitions, animators) with the type
// registry. The engine's RegisterEngineTypes calls it once per process, after the data module's base types.
namespace engine {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

} // namespace engine
