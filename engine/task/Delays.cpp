/*
 * Builds the waits a task can await, refusing negative lengths before any wait exists. A real-time
 * wait queues its waiter with the scheduler and registers on its token, so either expiry or a
 * cancel resumes it. Both paths meet in Resumed, which drops the registration and reports which
 * one happened.
 */
#include "engine/task/Delays.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
void RefuseNegative(int64_t milliseconds) {
    if (milliseconds < 0) {
        throw ArgumentError("a wait must not be negative, not " + std::to_string(milliseconds) + " ms");
    }
}
} // namespace

int64_t SecondsToMilliseconds(float seconds) {
    if (std::isnan(seconds) || std::isinf(seconds) || seconds < 0.0f) {
        throw ArgumentError("a wait must be a finite, non-negative length, not " + std::to_string(seconds) +
                            " s");
    }
    // Widened to double before scaling; 0.0625 s gives 62.5, which rounds to 63 ms.
    const double milliseconds = std::round(static_cast<double>(seconds) * 1000.0);
    if (milliseconds > 9.0e15) {
        throw ArgumentError("a wait of " + std::to_string(seconds) + " s is too long");
    }
    return static_cast<int64_t>(milliseconds);
}

GameDelay DelayMilliseconds(int64_t milliseconds) {
    RefuseNegative(milliseconds);
    return GameDelay{milliseconds, {}};
}

GameDelay DelaySeconds(float seconds) {
    return GameDelay{SecondsToMilliseconds(seconds), {}};
}

RealDelay RealDelayMilliseconds(int64_t milliseconds, CancellationToken token) {
    RefuseNegative(milliseconds);
    return RealDelay(milliseconds, std::move(token));
}

RealDelayOrCancel RealDelayMillisecondsOrCancel(int64_t milliseconds, CancellationToken token) {
    RefuseNegative(milliseconds);
    return RealDelayOrCancel(milliseconds, std::move(token));
}

// A token already cancelled makes the wait ready at once, so it reports the cancel without
// queueing or registering.
RealDelay::RealDelay(int64_t milliseconds, CancellationToken token)
    : milliseconds_(milliseconds), token_(std::move(token)), cancelled_(token_.IsCancellationRequested()) {}

RealDelay::~RealDelay() {
    // A frame freed while it waits (at shutdown) must not stay registered on a token that outlives it.
    token_.Unregister(registration_);
}

void RealDelay::Suspend(std::coroutine_handle<> waiter) {
    waiter_ = waiter;
    ticket_ = Scheduler::Current().AddRealDelay(milliseconds_, waiter);
    registration_ = token_.Register(&RealDelay::OnCancel, this);
}

// The scheduler entry is disarmed first, or expiry would resume the waiter a second time. Resuming
// comes last because the waiter may destroy this delay as it runs on.
void RealDelay::OnCancel(void* self) {
    auto* delay = static_cast<RealDelay*>(self);
    delay->registration_ = 0;
    delay->cancelled_ = true;
    Scheduler::Current().CancelRealDelay(delay->ticket_);
    delay->waiter_.resume();
}

// A dead owner takes precedence over a cancel: its error is thrown before the flag is returned.
bool RealDelay::Resumed() {
    token_.Unregister(registration_);
    registration_ = 0;
    owner_.ThrowIfOwnerGone();
    return cancelled_;
}

void RealDelay::await_resume() {
    if (Resumed()) {
        throw CancelledError();
    }
}

} // namespace engine
