#include "engine/core/ComponentPool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A free block is poisoned, so that the sanitizer still catches a component read after it was freed.
#define RUNEWAKE_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define RUNEWAKE_UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#else
#define RUNEWAKE_POISON(memory, size) ((void)(memory), (void)(size))
#define RUNEWAKE_UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif

namespace engine::ComponentPool {

namespace {

constexpr std::size_t kGranule = 16; // what operator new promises, and the step between size classes
constexpr std::size_t kLargestPooled = 512;
constexpr std::size_t kClassCount = kLargestPooled / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;
// Slabs start on a cache line, so a 64-byte component fills exactly one.
constexpr std::size_t kSlabAlignment = 64;

struct FreeBlock {
    FreeBlock* next;
};

// One size class: freed blocks first (the latest freed first), then the rest of the newest slab.
struct SizeClass {
    FreeBlock* freed = nullptr;
    std::byte* unused = nullptr;
    std::byte* slabEnd = nullptr;
};

} // namespace

struct Pools {
    std::array<SizeClass, kClassCount> classes;
    std::vector<std::byte*> slabs; // kept for the whole run: blocks are reused, never given back
};

namespace {

Pools& ThePools() {
    // Never destroyed: components of objects that outlive static destruction may still be freed into it.
    static Pools* pools = new Pools();
    return *pools;
}

std::size_t ClassIndex(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

void* Carve(Pools& pools, SizeClass& sizeClass, std::size_t blockBytes) {
    if (sizeClass.unused == nullptr ||
        static_cast<std::size_t>(sizeClass.slabEnd - sizeClass.unused) < blockBytes) {
        auto* slab = static_cast<std::byte*>(::operator new (kSlabBytes, std::align_val_t{kSlabAlignment}));
        pools.slabs.push_back(slab);
        RUNEWAKE_POISON(slab, kSlabBytes);
        sizeClass.unused = slab;
        sizeClass.slabEnd = slab + kSlabBytes;
    }
    void* block = sizeClass.unused;
    sizeClass.unused += blockBytes;
    return block;
}

} // namespace

Pools& MakePools() {
    return *new Pools();
}

void* Allocate(std::size_t size) {
    return Allocate(ThePools(), size);
}

void Free(void* memory, std::size_t size) noexcept {
    Free(ThePools(), memory, size);
}

void* Allocate(Pools& pools, std::size_t size) {
    if (size == 0 || size > kLargestPooled) {
        return ::operator new(size);
    }
    SizeClass& sizeClass = pools.classes[ClassIndex(size)];
    const std::size_t blockBytes = (ClassIndex(size) + 1) * kGranule;
    void* block;
    if (sizeClass.freed != nullptr) {
        block = sizeClass.freed;
        RUNEWAKE_UNPOISON(block, sizeof(FreeBlock));
        sizeClass.freed = sizeClass.freed->next;
    } else {
        block = Carve(pools, sizeClass, blockBytes);
    }
    RUNEWAKE_UNPOISON(block, blockBytes);
    return block;
}

void Free(Pools& pools, void* memory, std::size_t size) noexcept {
    if (memory == nullptr) {
        return;
    }
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(memory); // unsized, as clang before 19 declares no sized form by default
        return;
    }
    SizeClass& sizeClass = pools.classes[ClassIndex(size)];
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = sizeClass.freed;
    sizeClass.freed = block;
    RUNEWAKE_POISON(memory, (ClassIndex(size) + 1) * kGranule);
}

} // namespace engine::ComponentPool
