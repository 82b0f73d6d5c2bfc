#pragma once
// What a task can wait on: the next frame, a game-time delay (scaled by the time scale) or a real-time delay
// with a cancellation token. Game-time and frame waits always resume in a later frame's per-frame phase.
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
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const { Scheduler::Current().AddFrameYield(waiter); }
    void await_resume() const noexcept {}
};

struct GameDelay {
    int64_t milliseconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const {
        Scheduler::Current().AddGameDelay(milliseconds, waiter);
    }
    void await_resume() const noexcept {}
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
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume();

private:
    static void OnCancel(void* self);

    int64_t milliseconds_;
    CancellationToken token_;
    std::coroutine_handle<> waiter_;
    uint64_t ticket_ = 0;
    uint64_t registration_ = 0;
    bool cancelled_ = false;
};

inline FrameYield NextFrame() {
    return {};
}
// Milliseconds of game time; a negative length is an ArgumentError.
GameDelay DelayMilliseconds(int64_t milliseconds);
GameDelay DelaySeconds(float seconds);
RealDelay RealDelayMilliseconds(int64_t milliseconds, CancellationToken token = {});

// Starts a task that nobody awaits; an error it ends with goes to the error log.
inline void FireAndForget(Task<> task) {
    task.Forget();
}

} // namespace engine
