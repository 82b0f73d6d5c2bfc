#pragma once
// The one scheduler the frame loop pumps: frame yields, game-time delays and real-time delays. Waiters are
// kept ordered by due time, so a frame in which nothing is due costs the same however many wait.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <queue>
#include <vector>

namespace engine {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the running runtime.
    static Scheduler& Current();

    // The frame loop calls these: the clocks of the new frame, then (in the per-frame phase) the resumes.
    void BeginFrame(int64_t frame, int64_t gameTimeNs, int64_t realTimeNs);
    void RunDue();

    int64_t Frame() const { return frame_; }
    int64_t GameTimeNs() const { return gameTimeNs_; }
    int64_t RealTimeNs() const { return realTimeNs_; }

    void AddFrameYield(std::coroutine_handle<> waiter);
    void AddGameDelay(int64_t milliseconds, std::coroutine_handle<> waiter);
    // Returns a ticket that CancelRealDelay takes.
    uint64_t AddRealDelay(int64_t milliseconds, std::coroutine_handle<> waiter);
    // Forgets the wait; the caller resumes the waiter itself.
    void CancelRealDelay(uint64_t ticket);

    size_t WaitingCount() const;
    // Drops every waiter without resuming it (the runtime frees the frames afterwards).
    void Clear();

private:
    struct Timed {
        int64_t due;
        uint64_t sequence;
        int64_t startFrame;
        uint64_t ticket; // real-time waits only: the slot and its generation
        std::coroutine_handle<> waiter;
        bool operator>(const Timed& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };
    using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;
    struct RealSlot {
        uint32_t generation = 1;
        bool armed = false;
    };

    void RunTimed(TimedQueue& queue, int64_t now, bool real);

    int64_t frame_ = 0;
    int64_t gameTimeNs_ = 0;
    int64_t realTimeNs_ = 0;
    uint64_t sequence_ = 0;
    std::vector<std::coroutine_handle<>> yields_;
    std::vector<std::coroutine_handle<>> resuming_;
    TimedQueue gameDelays_;
    TimedQueue realDelays_;
    std::vector<RealSlot> realSlots_;
    std::vector<uint32_t> freeRealSlots_;
    size_t armedReal_ = 0;
    Scheduler* previous_;
};

} // namespace engine
