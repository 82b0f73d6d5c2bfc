#include "engine/task/Cancellation.h"

#include "engine/task/FreshBlocks.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace detail {

namespace {

#ifndef RUNEWAKE_FRESH_BLOCKS
// The states of one thread that nobody holds. At thread exit they go back to the heap; a state let go
// after that goes back at once.
struct KeptStates {
    CancellationState* head = nullptr;
    ~KeptStates();
};
thread_local KeptStates keptStates;
thread_local bool keptStatesGone = false;

KeptStates::~KeptStates() {
    while (head != nullptr) {
        delete std::exchange(head, head->nextKept);
    }
    keptStatesGone = true;
}
#endif

} // namespace

CancellationState* CancellationState::Take() {
    CancellationState* state = nullptr;
#ifndef RUNEWAKE_FRESH_BLOCKS
    if (keptStates.head != nullptr) {
        state = std::exchange(keptStates.head, keptStates.head->nextKept);
        state->nextKept = nullptr;
    }
#endif
    if (state == nullptr) {
        state = new CancellationState();
    }
    state->holders = 1;
    return state;
}

void CancellationState::Release(CancellationState* state) noexcept {
    if (--state->holders > 0) {
        return;
    }
#ifndef RUNEWAKE_FRESH_BLOCKS
    if (!keptStatesGone) {
        // Whatever it held is forgotten; the registration list keeps its room for the next source.
        state->cancelled = false;
        state->registrations.clear();
        state->nextKept = keptStates.head;
        keptStates.head = state;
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
