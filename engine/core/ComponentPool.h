#pragma once
// Where components live: pools by size, apart from the objects, names and lists around them, so that the
// frame loop reads components lying side by side in creation order instead of scattered over the heap.
// Components are made and freed on the main loop only, as everything of the engine.
#include <cstddef>

namespace engine::ComponentPool {

void* Allocate(std::size_t size);
void Free(void* memory, std::size_t size) noexcept;

} // namespace engine::ComponentPool
