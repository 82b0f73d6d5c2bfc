/*
 * Replaces the global operator new and delete of the program it is linked into, so that heap
 * allocations made through them add to one counter, which AllocationCount reads. The memory comes
 * from malloc or aligned_alloc, and free releases both, which is why the delete forms need neither
 * size nor alignment.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// The game runs on one thread, but the benchmark library may not: count without races.
std::atomic<uint64_t> counted{0};

void* Allocate(std::size_t size, std::size_t alignment) {
    // Counted before the attempt, so a failed allocation counts too. Relaxed order is enough
    // because no other data depends on the counter.
    counted.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) {
        // malloc may answer a size of 0 with null, which would look like a failure below; operator
        // new must return a real pointer.
        size = 1;
    }
    // The size is rounded up to a multiple of the alignment for aligned_alloc: 40 bytes at
    // alignment 32 become 64.
    void* memory = alignment <= alignof(std::max_align_t)
                       ? std::malloc(size)
                       : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

} // namespace

namespace bench {

uint64_t AllocationCount() {
    return counted.load(std::memory_order_relaxed);
}

} // namespace bench

void* operator new(std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
// Must not throw, so a failure becomes null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, alignof(std::max_align_t));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
