#include "engine/task/Scheduler.h"

#include "engine/core/Error.h"

namespace engine {

namespace {
Scheduler* g_current = nullptr;
constexpr int64_t kNanosPerMilli = 1'000'000;
} // namespace

Scheduler::Scheduler() : previous_(g_current) {
    g_current = this;
}

Scheduler::~Scheduler() {
    g_current = previous_;
}

Scheduler& Scheduler::Current() {
    if (g_current == nullptr) {
        throw InvalidOperationError("no runtime is running: tasks need one");
    }
    return *g_current;
}

void Scheduler::BeginFrame(int64_t frame, int64_t gameTimeNs, int64_t realTimeNs) {
    frame_ = frame;
    gameTimeNs_ = gameTimeNs;
    realTimeNs_ = realTimeNs;
}

void Scheduler::RunDue() {
    // Yields made while these resume land in the next frame.
    resuming_.swap(yields_);
    for (std::coroutine_handle<> waiter : resuming_) {
        waiter.resume();
    }
    resuming_.clear();
    RunTimed(gameDelays_, gameTimeNs_, false);
    RunTimed(realDelays_, realTimeNs_, true);
}

void Scheduler::RunTimed(TimedQueue& queue, int64_t now, bool real) {
    while (!queue.empty()) {
        const Timed& top = queue.top();
        // Entries due now that were started this very frame wait for a later one; everything behind them in
        // the order (same due, later sequence) was started this frame too.
        if (top.due > now || top.startFrame >= frame_) {
            return;
        }
        const Timed entry = top;
        queue.pop();
        if (real) {
            // A slot has one queue entry at a time, so it is free again once its entry leaves the queue.
            const uint32_t slot = static_cast<uint32_t>(entry.ticket);
            RealSlot& state = realSlots_[slot];
            freeRealSlots_.push_back(slot);
            if (!state.armed) {
                continue; // cancelled earlier; its waiter has already resumed
            }
            state.armed = false;
            ++state.generation;
            --armedReal_;
        }
        entry.waiter.resume();
    }
}

void Scheduler::AddFrameYield(std::coroutine_handle<> waiter) {
    yields_.push_back(waiter);
}

void Scheduler::AddGameDelay(int64_t milliseconds, std::coroutine_handle<> waiter) {
    gameDelays_.push({gameTimeNs_ + milliseconds * kNanosPerMilli, sequence_++, frame_, 0, waiter});
}

uint64_t Scheduler::AddRealDelay(int64_t milliseconds, std::coroutine_handle<> waiter) {
    uint32_t slot;
    if (freeRealSlots_.empty()) {
        slot = static_cast<uint32_t>(realSlots_.size());
        realSlots_.push_back({});
    } else {
        slot = freeRealSlots_.back();
        freeRealSlots_.pop_back();
    }
    RealSlot& state = realSlots_[slot];
    state.armed = true;
    ++armedReal_;
    const uint64_t ticket = (static_cast<uint64_t>(state.generation) << 32) | slot;
    realDelays_.push({realTimeNs_ + milliseconds * kNanosPerMilli, sequence_++, frame_, ticket, waiter});
    return ticket;
}

void Scheduler::CancelRealDelay(uint64_t ticket) {
    const uint32_t slot = static_cast<uint32_t>(ticket);
    if (slot >= realSlots_.size()) {
        return;
    }
    RealSlot& state = realSlots_[slot];
    if (!state.armed || state.generation != static_cast<uint32_t>(ticket >> 32)) {
        return;
    }
    // The queue entry stays and is skipped when it comes due; the slot is reused only after that.
    state.armed = false;
    ++state.generation;
    --armedReal_;
}

size_t Scheduler::WaitingCount() const {
    return yields_.size() + gameDelays_.size() + armedReal_;
}

void Scheduler::Clear() {
    yields_.clear();
    gameDelays_ = {};
    realDelays_ = {};
    realSlots_.clear();
    freeRealSlots_.clear();
    armedReal_ = 0;
}

} // namespace engine
