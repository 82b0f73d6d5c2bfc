#pragma once
// Registers every engine type with the type registry, once per process. Each module lists its own types in
// its own library; the callers (the game, the tool, the tests) register before they read any data.
namespace engine {

void RegisterEngineTypes();

} // namespace engine
