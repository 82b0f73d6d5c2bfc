// The rules of tasks and waits, each checked by driving real frames of a headless runtime.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/task/Delays.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using engine::Task;

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The captured log is reached through static calls and not owned by the fixture, so lines
        // from an earlier test would otherwise add to the counts here.
        engine::Log::ClearCapture();
    }
    // Counts by level whatever the text, so an unexpected extra error also breaks the tests that
    // compare this number.
    int ErrorLines() const {
        int count = 0;
        for (const auto& line : engine::Log::Captured()) {
            count += line.level == engine::LogLevel::Error ? 1 : 0;
        }
        return count;
    }
    engine::Runtime runtime;
};

// The coroutine keeps a reference to resumedAt across its wait, so the caller's variable must
// outlive the task. It is written only after a successful wait: a caller's -1 means not resumed,
// or failed.
Task<> WaitSeconds(float seconds, int64_t& resumedAt) {
    co_await engine::DelaySeconds(seconds);
    resumedAt = engine::Time::FrameCount();
}

TEST_F(TaskTest, GameDelaysResumeInALaterFrameAtTheirRoundedLength) {
    struct Row {
        float seconds;
        int64_t frame; // the frame in which the wait resumes, started before frame 1
    };
    // 1/60 s frames: 0 ms waits one frame; 0.0005 s rounds up to 1 ms; 0.0004 s rounds to 0 ms.
    const Row rows[] = {{0.0f, 1}, {0.0004f, 1}, {0.0005f, 1}, {0.017f, 2}, {1.0f, 60}, {1.0006f, 61}};
    for (const Row& row : rows) {
        // A runtime for each row starts the frame count at zero. For example, 0.017 s becomes 17
        // ms, which frame 1 (16.7 ms) does not reach and frame 2 (33.3 ms) does; 1.0006 s becomes
        // 1001 ms, just past frame 60 at 1000 ms, so it resumes in frame 61.
        engine::Runtime local;
        int64_t resumedAt = -1;
        Task<> task = WaitSeconds(row.seconds, resumedAt);
        EXPECT_FALSE(task.IsDone()) << "a game-time wait never completes inside the call";
        // The limit of 200 frames turns a wait that never resumes into a failed comparison with -1
        // instead of an endless loop.
        while (resumedAt < 0 && local.FrameCount() < 200) {
            local.StepFrame();
        }
        EXPECT_EQ(resumedAt, row.frame) << row.seconds << " s";
    }
    EXPECT_EQ(engine::SecondsToMilliseconds(0.0005f), 1);
    EXPECT_EQ(engine::SecondsToMilliseconds(2.4995f), 2500) << "0.0005 away from zero at any magnitude";
}

TEST_F(TaskTest, ZeroDelayStartedInsideTheFrameResumesNextFrame) {
    // Stepping once first makes the wait start at frame count 1, so the expected 2 means the next
    // frame, not the current one.
    runtime.StepFrame();
    int64_t resumedAt = -1;
    Task<> task = WaitSeconds(0.0f, resumedAt);
    runtime.StepFrame();
    EXPECT_EQ(resumedAt, 2);
}

TEST_F(TaskTest, BadLengthsFailTheWaitingTask) {
    const float bad[] = {-0.001f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (float seconds : bad) {
        int64_t resumedAt = -1;
        Task<> task = WaitSeconds(seconds, resumedAt);
        // The body runs at once up to its first suspension, so the error from DelaySeconds is
        // already stored in the task before any frame, and Result rethrows it.
        ASSERT_TRUE(task.IsFaulted()) << seconds;
        EXPECT_THROW(task.Result(), engine::ArgumentError);
    }
    // Called outside a coroutine, the length check throws straight to the caller; no await is
    // needed to trigger it.
    EXPECT_THROW(engine::DelayMilliseconds(-1), engine::ArgumentError);
}

TEST_F(TaskTest, TimeScaleZeroStallsGameTimeButNotRealTime) {
    runtime.SetTimeScale(0.0f);
    int64_t gameResumed = -1;
    Task<> game = WaitSeconds(0.1f, gameResumed);
    bool realDone = false;
    // The flag is passed as a parameter, not captured: captures live in the lambda object, which
    // is gone after this statement, while parameters are kept in the coroutine's own frame.
    Task<> real = [](bool& done) -> Task<> {
        co_await engine::RealDelayMilliseconds(100);
        done = true;
    }(realDone);
    // Thirty frames are 500 ms of real time, well over the 100 ms wait, while the game clock does
    // not advance.
    runtime.StepFrames(30);
    EXPECT_EQ(gameResumed, -1);
    EXPECT_TRUE(realDone);
    runtime.SetTimeScale(1.0f);
    // Seven frames give about 117 ms of game time, enough for the 100 ms that were still wholly
    // outstanding.
    runtime.StepFrames(7);
    EXPECT_NE(gameResumed, -1);
}

// Turns the cancel error into false, so both forms of the wait share one signature and one
// meaning: true for expired, false for cancelled. Other errors still fail the task.
Task<bool> WaitRealTime(int64_t milliseconds, engine::CancellationToken token) {
    try {
        co_await engine::RealDelayMilliseconds(milliseconds, token);
    } catch (const engine::CancelledError&) {
        co_return false;
    }
    co_return true;
}

// The same wait with the cancel as an outcome instead of an error.
Task<bool> WaitRealTimeOrCancel(int64_t milliseconds, engine::CancellationToken token) {
    co_return co_await engine::RealDelayMillisecondsOrCancel(milliseconds, token);
}

// Lets the tests below run the same checks on both forms of the real-time wait.
const struct {
    const char* name;
    Task<bool> (*wait)(int64_t milliseconds, engine::CancellationToken token);
} kRealWaits[] = {{"cancel as an error", &WaitRealTime}, {"cancel as an outcome", &WaitRealTimeOrCancel}};

TEST_F(TaskTest, CancelResumesTheWaiterInsideTheCancelCall) {
    for (const auto& kind : kRealWaits) {
        SCOPED_TRACE(kind.name);
        engine::CancellationSource source;
        Task<bool> task = kind.wait(1000, source.Token());
        runtime.StepFrames(3);
        ASSERT_FALSE(task.IsDone());
        source.Cancel();
        // No frame is stepped between the cancel and this check, so the waiter must have resumed
        // within Cancel itself.
        ASSERT_TRUE(task.IsDone());
        EXPECT_FALSE(task.Result());
        source.Cancel();         // a second cancel does nothing
        runtime.StepFrames(120); // the original expiry passes without effect
        // 120 frames are two seconds, past the 1000 ms expiry, so an entry left behind by the
        // cancelled wait would have come due by now and must not remain in the scheduler.
        EXPECT_EQ(runtime.GetScheduler().WaitingCount(), 0u);
    }
}

TEST_F(TaskTest, RealTimeWaitsOfZeroCompleteAtOnceAndOthersInALaterFrame) {
    for (const auto& kind : kRealWaits) {
        SCOPED_TRACE(kind.name);
        engine::CancellationSource source;
        // Unlike a game-time delay of zero, this one does not suspend, so the result is there
        // without a frame.
        Task<bool> instant = kind.wait(0, source.Token());
        ASSERT_TRUE(instant.IsDone());
        EXPECT_TRUE(instant.Result());

        Task<bool> timed = kind.wait(50, source.Token());
        runtime.StepFrames(2);
        EXPECT_FALSE(timed.IsDone());
        runtime.StepFrames(1);
        ASSERT_TRUE(timed.IsDone()) << "50 ms is due in the third 1/60 s frame";
        EXPECT_TRUE(timed.Result());

        // A cancelled source stays cancelled, which is why each kind of wait gets a new source.
        source.Cancel();
        Task<bool> afterCancel = kind.wait(50, source.Token());
        ASSERT_TRUE(afterCancel.IsDone()) << "an already cancelled token ends the wait at once";
        EXPECT_FALSE(afterCancel.Result());
    }
    EXPECT_THROW((void)engine::RealDelayMillisecondsOrCancel(-1, {}), engine::ArgumentError);
}

// Register takes a plain function and an untyped context. The context here must point to an int
// that outlives the registration.
void CountCall(void* calls) {
    ++*static_cast<int*>(calls);
}

// Sources are made again and again (every pooled item's outing): what one source saw never reaches a later
// one, whatever was left registered on it, and a token kept from an earlier source still sees its cancel.
TEST_F(TaskTest, ASourceMadeAfterAnotherWasLetGoStartsAfresh) {
    int staleCalls = 0;
    engine::CancellationToken kept;
    for (int round = 0; round < 3; ++round) {
        engine::CancellationSource earlier;
        earlier.Token().Register(&CountCall, &staleCalls); // never unregistered
        kept = earlier.Token();
        earlier.Cancel();
    }
    // One call for each round. If registrations carried over from source to source, the rounds
    // would add 1, 2 and 3 calls and give 6.
    EXPECT_EQ(staleCalls, 3);
    for (int round = 0; round < 3; ++round) {
        engine::CancellationSource dropped;
        dropped.Token().Register(&CountCall, &staleCalls);
    }
    engine::CancellationSource later;
    EXPECT_FALSE(later.IsCancellationRequested());
    EXPECT_FALSE(later.Token().IsCancellationRequested());
    int laterCalls = 0;
    later.Token().Register(&CountCall, &laterCalls);
    later.Cancel();
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(staleCalls, 3) << "a registration on a source let go uncancelled is forgotten with it";
    EXPECT_TRUE(kept.IsCancellationRequested());
}

// A waiter that lets go of the source it is cancelled by, from inside the cancel.
TEST_F(TaskTest, AWaiterMayDropItsSourceWhileBeingCancelled) {
    auto source = std::make_unique<engine::CancellationSource>();
    struct Waiter {
        // Points at the owning pointer rather than the source, so the callback can destroy the
        // source through it.
        std::unique_ptr<engine::CancellationSource>* source;
        int calls = 0;
    } waiter{&source};
    auto drop = [](void* context) {
        auto* self = static_cast<Waiter*>(context);
        ++self->calls;
        self->source->reset();
    };
    source->Token().Register(drop, &waiter);
    // The first call destroys the source while Cancel is still going through the registrations;
    // the second must still arrive, and its reset of an already empty pointer does nothing.
    source->Token().Register(drop, &waiter);
    source->Cancel();
    EXPECT_EQ(waiter.calls, 2) << "the state lives until every registration has been called";
}

Task<int> Add(int a, int b) {
    co_await engine::NextFrame();
    co_return a + b;
}

// Takes two frames: the first Add gives 3 in frame one, and the second starts in that frame and
// gives 13 in the next.
Task<int> Chain() {
    const int first = co_await Add(1, 2);
    const int second = co_await Add(first, 10);
    co_return second;
}

TEST_F(TaskTest, AwaitingChainsResultsAndFinishedTasksContinueAtOnce) {
    Task<int> chain = Chain();
    runtime.StepFrame();
    EXPECT_FALSE(chain.IsDone());
    runtime.StepFrame();
    ASSERT_TRUE(chain.IsDone());
    EXPECT_EQ(chain.Result(), 13);

    bool ran = false;
    Task<> immediate = [](bool& flag) -> Task<> {
        co_await Task<>::Completed();
        flag = true;
    }(ran);
    EXPECT_TRUE(ran) << "awaiting a completed task does not yield";
    EXPECT_TRUE(immediate.IsDone());
}

Task<> FailAfterAFrame() {
    co_await engine::NextFrame();
    throw engine::InvalidOperationError("nobody listens");
}

Task<> FailAtOnce() {
    throw engine::ArgumentError("at once");
    // Never reached, but its presence makes this function a coroutine. Without it the throw would
    // leave the call directly instead of being stored in the task.
    co_return;
}

TEST_F(TaskTest, AnUnobservedFailureReachesTheErrorLogOnce) {
    FailAfterAFrame().Forget();
    runtime.StepFrames(3);
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error, "InvalidOperationError: nobody listens"),
              1);

    { Task<> dropped = FailAtOnce(); }
    EXPECT_EQ(ErrorLines(), 2) << "a synchronous failure is logged when its dropped task lets go";

    Task<> awaited = []() -> Task<> {
        try {
            // Awaiting hands the error to this coroutine, and that counts as observing it, so the
            // log count stays at 2.
            co_await FailAfterAFrame();
        } catch (const engine::InvalidOperationError&) {
        }
    }();
    runtime.StepFrames(2);
    EXPECT_TRUE(awaited.IsDone());
    EXPECT_EQ(ErrorLines(), 2) << "an observed error is not logged";
}

TEST_F(TaskTest, ErrorsPropagateThroughAwaitAndCancellationIsItsOwnKind) {
    engine::CancellationSource source;
    Task<> outer = [](engine::CancellationToken token) -> Task<> {
        co_await engine::RealDelayMilliseconds(500, token);
    }(source.Token());
    // Nothing here catches the cancel, so it becomes the task's own error: a cancelled task counts
    // as faulted and is told apart by the error's type.
    source.Cancel();
    ASSERT_TRUE(outer.IsFaulted());
    EXPECT_THROW(outer.Result(), engine::CancelledError);
}

TEST_F(TaskTest, TasksStillWaitingWhenTheRuntimeEndsAreFreed) {
    // Compared with the count at the start rather than with zero, so promises alive elsewhere do
    // not matter.
    const size_t before = engine::detail::PromiseBase::LiveCount();
    {
        engine::Runtime local;
        FailAfterAFrame().Forget();
        // Declared after the runtime, so it is released first, while its wait is still pending;
        // the forgotten task has no holder and is left for the runtime's end to free.
        Task<int> held = Chain();
        (void)engine::RealDelayMilliseconds(5, {});
    }
    EXPECT_EQ(engine::detail::PromiseBase::LiveCount(), before);
}

} // namespace
