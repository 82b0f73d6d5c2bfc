#pragma once
// Registers the audio module's types (clips and sources) with the type registry. The engine's
// RegisterEngineTypes calls it once per process, after the data module's base types.
namespace engine {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

} // namespace engine
