#pragma once
// Registers every engine type with the type registry, once per process. Each module lists its own types.
namespace engine {

class TypeRegistry;

void RegisterEngineTypes();

void RegisterDataTypes(TypeRegistry& registry);
void RegisterPhysicsTypes(TypeRegistry& registry);
void RegisterNavTypes(TypeRegistry& registry);
void RegisterAnimTypes(TypeRegistry& registry);
void RegisterInputTypes(TypeRegistry& registry);
void RegisterAudioTypes(TypeRegistry& registry);
void RegisterFxTypes(TypeRegistry& registry);
void RegisterUiTypes(TypeRegistry& registry);
void RegisterViewTypes(TypeRegistry& registry);
void RegisterSdkTypes(TypeRegistry& registry);

} // namespace engine
