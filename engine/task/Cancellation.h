#pragma once
// Cancellation sources and the tokens they hand out. Cancelling calls every waiter registered on the token
// at once, inside the Cancel call, in the order they registered.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct CancellationState {
    struct Registration {
        uint64_t id;
        void (*callback)(void* context);
        void* context;
    };
    bool cancelled = false;
    uint64_t nextId = 1;
    std::vector<Registration> registrations;
};
} // namespace detail

class CancellationToken {
public:
    CancellationToken() = default; // a token that is never cancelled
    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCancelled() const { return state_ != nullptr; }

    // Registers a callback for the cancel; returns 0 when the token cannot be cancelled.
    uint64_t Register(void (*callback)(void* context), void* context) const;
    void Unregister(uint64_t id) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationSource {
public:
    CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled; }
    // The first call resumes every waiter before it returns; later calls do nothing.
    void Cancel();

private:
    std::shared_ptr<detail::CancellationState> state_;
};

} // namespace engine
