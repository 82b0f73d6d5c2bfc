#pragma once
// Cancellation sources and the tokens they hand out. Cancelling calls every waiter registered on the token
// at once, inside the Cancel call, in the order they registered.
#include <cstdint>
#include <vector>

namespace engine {

namespace detail {
// What a source and its tokens share, counted by them. Sources are made for every outing of a pooled item
// and every fight, so states are made in blocks and one nobody holds any more is kept for the next source
// (with its registration list's room) instead of going back to the heap; sanitizer builds take each from
// the heap and free it, so that a late use is caught.
struct CancellationState {
    struct Registration {
        uint64_t id;
        void (*callback)(void* context);
        void* context;
    };
    uint32_t holders = 0;
    bool cancelled = false;
    uint64_t nextId = 1;
    std::vector<Registration> registrations;
    CancellationState* nextKept = nullptr;
    bool inBlock = false; // one of a block of kept states, not a heap block of its own

    // A fresh state (not cancelled, nothing registered) with one holder.
    static CancellationState* Take();
    // Drops one holder; the last one hands the state back.
    static void Release(CancellationState* state) noexcept;
};

// One holder of a state.
class CancellationStateRef {
public:
    CancellationStateRef() = default;
    explicit CancellationStateRef(CancellationState* taken) : state_(taken) {}
    CancellationStateRef(const CancellationStateRef& other) : state_(other.state_) { Hold(); }
    CancellationStateRef(CancellationStateRef&& other) noexcept : state_(other.state_) {
        other.state_ = nullptr;
    }
    CancellationStateRef& operator=(CancellationStateRef other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~CancellationStateRef() {
        if (state_ != nullptr) {
            CancellationState::Release(state_);
        }
    }
    CancellationState* operator->() const { return state_; }
    explicit operator bool() const { return state_ != nullptr; }

private:
    void Hold() {
        if (state_ != nullptr) {
            ++state_->holders;
        }
    }
    CancellationState* state_ = nullptr;
};
} // namespace detail

class CancellationToken {
public:
    CancellationToken() = default; // a token that is never cancelled
    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCancelled() const { return static_cast<bool>(state_); }

    // Registers a callback for the cancel; returns 0 when the token cannot be cancelled.
    uint64_t Register(void (*callback)(void* context), void* context) const;
    void Unregister(uint64_t id) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(detail::CancellationStateRef state) : state_(std::move(state)) {}
    detail::CancellationStateRef state_;
};

class CancellationSource {
public:
    CancellationSource() : state_(detail::CancellationState::Take()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled; }
    // The first call resumes every waiter before it returns; later calls do nothing.
    void Cancel();

private:
    detail::CancellationStateRef state_;
};

} // namespace engine
