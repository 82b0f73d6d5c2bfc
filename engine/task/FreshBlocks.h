#pragma once
// Sanitizer builds take every coroutine frame and cancellation state from the heap afresh and give it back
// at once, instead of keeping it for reuse, so that a use after its end is still caught there.
#if defined(__SANITIZE_ADDRESS__)
#define RUNEWAKE_FRESH_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNEWAKE_FRESH_BLOCKS 1
#endif
#endif
