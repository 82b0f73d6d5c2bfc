#include "engine/task/Cancellation.h"

#include <algorithm>

namespace engine {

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
    // A resumed waiter may register or unregister others: take one registration at a time.
    auto keepAlive = state_;
    while (!keepAlive->registrations.empty()) {
        const auto registration = keepAlive->registrations.front();
        keepAlive->registrations.erase(keepAlive->registrations.begin());
        registration.callback(registration.context);
    }
}

} // namespace engine
