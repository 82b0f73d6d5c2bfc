#include "engine/physics/BulletMemory.h"

#include "engine/core/ComponentPool.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstddef>

namespace engine::detail {

namespace {

// Before each block: its size, in a header as wide as the alignment the pools give.
constexpr std::size_t kHeader = 16;

ComponentPool::Pools& BulletPools() {
    static ComponentPool::Pools& pools = ComponentPool::MakePools();
    return pools;
}

void* Allocate(std::size_t size) {
    auto* block = static_cast<std::byte*>(ComponentPool::Allocate(BulletPools(), size + kHeader));
    *reinterpret_cast<std::size_t*>(block) = size + kHeader;
    return block + kHeader;
}

void Free(void* memory) {
    if (memory == nullptr) {
        return;
    }
    std::byte* block = static_cast<std::byte*>(memory) - kHeader;
    ComponentPool::Free(BulletPools(), block, *reinterpret_cast<const std::size_t*>(block));
}

} // namespace

void PoolBulletMemory() {
    btAlignedAllocSetCustom(&Allocate, &Free);
}

} // namespace engine::detail
