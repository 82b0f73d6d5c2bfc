#pragma once
// Registers the view module's types (cameras, the follow camera and its impulse, mesh stand-ins) with the
// type registry. The engine's RegisterEngineTypes calls it once per process, after the data module's base
// types and the interface's (a camera is the canvases' camera).
namespace engine {

class TypeRegistry;

void RegisterViewTypes(TypeRegistry& registry);

} // namespace engine
