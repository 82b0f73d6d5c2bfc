#pragma once
// Where components live: pools by size, apart from the objects, names and lists around them, so that the
// frame loop reads components lying side by side in creation order instead of scattered over the heap.
// Components are made and freed on the main loop only, as everything of the engine.
#include <cstddef>

namespace engine::ComponentPool {

void* Allocate(std::size_t size);
void Free(void* memory, std::size_t size) noexcept;

// Another set of pools by size, for code whose small blocks should lie apart from the components (made for
// the whole run, never freed), and its calls.
struct Pools;
Pools& MakePools();
void* Allocate(Pools& pools, std::size_t size);
void Free(Pools& pools, void* memory, std::size_t size) noexcept;

} // namespace engine::ComponentPool
