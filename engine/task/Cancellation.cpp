#include "engine/task/Cancellation.h"

#include "engine/task/FreshBlocks.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace detail {

namespace {

#ifndef RUNEWAKE_FRESH_BLOCKS
// States are made kStatesPerBlock at a time, each with room for two waiters, and one nobody holds any more
// is kept for the next source. A crowd's fights and pooled items need a new state only when more are held
// at once than ever before, and that costs one allocation for many states.
constexpr size_t kStatesPerBlock = 32;
constexpr size_t kWaitersPerState = 2;
struct StateBlock {
    StateBlock* next = nullptr;
    std::array<CancellationState, kStatesPerBlock> states;
};

// The blocks and the kept states of one thread, as plain values that stay readable while the thread ends:
// the blocks are freed then, or, when states are still held, once the last of those is let go.
thread_local StateBlock* blocks = nullptr;
thread_local CancellationState* kept = nullptr;
thread_local size_t held = 0;
thread_local bool ending = false;

void FreeBlocks() {
    while (blocks != nullptr) {
        delete std::exchange(blocks, blocks->next);
    }
    kept = nullptr;
}

struct BlocksOwner {
    ~BlocksOwner() {
        ending = true;
        if (held == 0) {
            FreeBlocks();
        }
    }
};
thread_local BlocksOwner blocksOwner;

void AddBlock() {
    auto* block = new StateBlock();
    block->next = blocks;
    blocks = block;
    for (CancellationState& state : block->states) {
        state.inBlock = true;
        state.registrations.reserve(kWaitersPerState);
        state.nextKept = kept;
        kept = &state;
    }
}
#endif

} // namespace

CancellationState* CancellationState::Take() {
#ifndef RUNEWAKE_FRESH_BLOCKS
    if (!ending) {
        (void)&blocksOwner; // made with the thread's first state, so that its end frees the blocks
        if (kept == nullptr) {
            AddBlock();
        }
        CancellationState* state = std::exchange(kept, kept->nextKept);
        state->nextKept = nullptr;
        state->holders = 1;
        ++held;
        return state;
    }
#endif
    auto* state = new CancellationState();
    state->holders = 1;
    return state;
}

void CancellationState::Release(CancellationState* state) noexcept {
    if (--state->holders > 0) {
        return;
    }
#ifndef RUNEWAKE_FRESH_BLOCKS
    if (state->inBlock) {
        // Whatever it held is forgotten; the registration list keeps its room for the next source.
        state->cancelled = false;
        state->registrations.clear();
        --held;
        if (ending) {
            if (held == 0) {
                FreeBlocks();
            }
            return;
        }
        state->nextKept = kept;
        kept = state;
        return;
    }
#endif
    delete state;
}

} // namespace detail

uint64_t CancellationToken::Register(void (*callback)(void* context), void* context) const {
    if (!state_) {
        return 0;
    }
    const uint64_t id = state_->nextId++;
    state_->registrations.push_back({id, callback, context});
    return id;
}

void CancellationToken::Unregister(uint64_t id) const {
    if (!state_ || id == 0) {
        return;
    }
    auto& list = state_->registrations;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& r) { return r.id == id; }),
               list.end());
}

void CancellationSource::Cancel() {
    if (state_->cancelled) {
        return;
    }
    state_->cancelled = true;
    // A resumed waiter may register or unregister others, or let go of this source: take one registration
    // at a time, and hold the state meanwhile.
    const detail::CancellationStateRef keepAlive = state_;
    while (!keepAlive->registrations.empty()) {
        const auto registration = keepAlive->registrations.front();
        keepAlive->registrations.erase(keepAlive->registrations.begin());
        registration.callback(registration.context);
    }
}

} // namespace engine
