#pragma once
// What a task can wait on: the next frame, a game-time delay (scaled by the time scale) or a real-time delay
// with a cancellation token. Game-time and frame waits always resume in a later frame's per-frame phase.
// Every wait is bound to its task's object (see Task.h): resuming after that object died, by expiry or by a
// cancel, ends the task with MissingReferenceError instead.
#include "engine/task/Cancellation.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"

#include <coroutine>
#include <cstdint>

namespace engine {

// Seconds to whole milliseconds, halves away from zero. Negative, infinite or undefined lengths are an
// ArgumentError.
int64_t SecondsToMilliseconds(float seconds);

struct FrameYield {
    detail::OwnerCheck owner;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> waiter) {
        owner.Capture(waiter);
        Scheduler::Current().AddFrameYield(waiter);
    }
    void await_resume() const { owner.ThrowIfOwnerGone(); }
};

struct GameDelay {
    int64_t milliseconds;
    detail::OwnerCheck owner;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> waiter) {
        owner.Capture(waiter);
        Scheduler::Current().AddGameDelay(milliseconds, waiter);
    }
    void await_resume() const { owner.ThrowIfOwnerGone(); }
};

// Resumes after the time has run out, or at once inside the Cancel call, in which case it throws
// CancelledError into the waiter.
class RealDelay {
public:
    RealDelay(int64_t milliseconds, CancellationToken token);
    ~RealDelay();
    RealDelay(const RealDelay&) = delete;
    RealDelay& operator=(const RealDelay&) = delete;

    bool await_ready() const noexcept { return cancelled_ || milliseconds_ == 0; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> waiter) {
        owner_.Capture(waiter);
        Suspend(waiter);
    }
    void await_resume();

protected:
    // Ends the wait on resumption; true when it was cancelled.
    bool Resumed();

private:
    void Suspend(std::coroutine_handle<> waiter);
    static void OnCancel(void* self);

    detail::OwnerCheck owner_;
    int64_t milliseconds_;
    CancellationToken token_;
    std::coroutine_handle<> waiter_;
    uint64_t ticket_ = 0;
    uint64_t registration_ = 0;
    bool cancelled_ = false;
};

// A real-time delay whose cancel is no error: it gives true when its time ran out, false when cancelled.
class RealDelayOrCancel : public RealDelay {
public:
    using RealDelay::RealDelay;
    bool await_resume() { return !Resumed(); }
};

inline FrameYield NextFrame() {
    return {};
}
// Binds the waits of the awaiting task to `owner` from here on, in place of the object it was started by
// (or for a task that was started by none): `co_await engine::BindWaitsTo(player);`. It never suspends.
struct BindWaitsTo {
    explicit BindWaitsTo(const Object& owner) : owner(&owner) {}
    Handle<Object> owner;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    bool await_suspend(std::coroutine_handle<P> waiter) noexcept {
        waiter.promise().boundTo = owner;
        return false;
    }
    void await_resume() const noexcept {}
};
// Milliseconds of game time; a negative length is an ArgumentError.
GameDelay DelayMilliseconds(int64_t milliseconds); // [Limit: >= 0]
// Rounded to whole milliseconds, halves away from zero. [Limit: finite, >= 0, at most about 9e12 s]
GameDelay DelaySeconds(float seconds);
RealDelay RealDelayMilliseconds(int64_t milliseconds, CancellationToken token = {}); // [Limit: >= 0]
// The same wait without CancelledError, for a waiter to whom a cancel is an ordinary outcome: cancels that
// happen often (a pooled item taken back early) then throw nothing, and allocate nothing. [Limit: >= 0]
RealDelayOrCancel RealDelayMillisecondsOrCancel(int64_t milliseconds, CancellationToken token);

// Starts a task that nobody awaits; an error it ends with goes to the error log.
inline void FireAndForget(Task<> task) {
    task.Forget();
}

} // namespace engine
