#pragma once
// Registers the interface module's types (canvases, rectangles, images, labels, buttons) with the type
// registry. The engine's RegisterEngineTypes calls it once per process, after the data module's base types.
namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

} // namespace engine
