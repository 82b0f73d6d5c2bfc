#pragma once
// Counts the heap allocations of the benchmark program: it replaces the global operator new, so that a
// benchmark can tell how many allocations a frame makes once it is warm.
#include <cstdint>

namespace bench {

// Allocations through any operator new since the program began.
uint64_t AllocationCount();

} // namespace bench
