// Waits bound to the object that started them: a component destroyed while its coroutine waits must never be
// touched again. Each case ends the task with MissingReferenceError; run under the asan preset, a read of the
// freed component would fail the run.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/task/Delays.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Task;

// Writes to its own fields after every wait, so a resumption after its destruction is a use after free.
class Waiter final : public engine::Component {
public:
    Task<> WaitFrame() {
        co_await engine::NextFrame();
        Touch();
    }
    Task<> WaitGameMilliseconds() {
        co_await engine::DelayMilliseconds(100);
        Touch();
    }
    Task<> WaitGameSeconds() {
        co_await engine::DelaySeconds(0.1f);
        Touch();
    }
    Task<> WaitRealTime(engine::CancellationToken token) {
        co_await engine::RealDelayMilliseconds(100, std::move(token));
        Touch();
    }
    Task<int> Inner() {
        co_await engine::DelayMilliseconds(100);
        Touch();
        co_return 7;
    }
    Task<> AwaitInner() {
        const int value = co_await Inner();
        Touch();
        resumes += value;
    }
    // A frame yield always resumes in the next frame, before that frame frees anything; it meets a freed
    // owner only when it was started by the destruction step itself.
    void OnDestroy() override {
        if (yieldFromDestruction != nullptr) {
            *yieldFromDestruction = WaitFrame();
        }
    }
    void Touch() {
        ++resumes;
        label += "resumed ";
    }

    int resumes = 0;
    std::string label;
    Task<>* yieldFromDestruction = nullptr;
};

// A free coroutine whose first parameter is no engine object is bound to nothing, unless it binds itself.
Task<> TouchLater(int& freeCodeRuns, Waiter& waiter, bool bind) {
    if (bind) {
        co_await engine::BindWaitsTo(waiter.GetObject());
    }
    co_await engine::DelayMilliseconds(50);
    ++freeCodeRuns;
    if (bind) {
        waiter.Touch();
    }
}

class OwnerBoundWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
    }
    Waiter& MakeWaiter() { return runtime.CreateObject("Waiter").AddComponent<Waiter>(); }
    // Destroys the waiter's object and lets the end of the frame free it.
    void DestroyAndFree(Waiter& waiter) {
        runtime.Destroy(waiter.GetObject());
        runtime.StepFrame();
    }
    static int MissingReferenceLines() {
        return engine::Log::CountCaptured(engine::LogLevel::Error, "MissingReferenceError", false);
    }
    engine::Runtime runtime;
};

TEST_F(OwnerBoundWaitTest, EveryKindOfWaitEndsItsTaskWhenTheComponentWasDestroyed) {
    struct Case {
        const char* wait;
        std::function<Task<>(Waiter&, engine::CancellationToken)> start;
    };
    const Case cases[] = {
        {"game-time milliseconds",
         [](Waiter& w, engine::CancellationToken) {
             return w.WaitGameMilliseconds();
         }},
        {"game-time seconds",
         [](Waiter& w, engine::CancellationToken) {
             return w.WaitGameSeconds();
         }},
        {"real time, expiring",
         [](Waiter& w, engine::CancellationToken t) {
             return w.WaitRealTime(t);
         }},
        {"a task awaiting another",
         [](Waiter& w, engine::CancellationToken) {
             return w.AwaitInner();
         }},
    };
    for (const Case& c : cases) {
        engine::CancellationSource source;
        Waiter& waiter = MakeWaiter();
        const engine::Handle<Waiter> handle(&waiter);
        Task<> task = c.start(waiter, source.Token());
        ASSERT_FALSE(task.IsDone()) << c.wait;
        DestroyAndFree(waiter);
        ASSERT_FALSE(handle.IsAlive());
        runtime.StepFrames(10);
        ASSERT_TRUE(task.IsDone()) << c.wait;
        EXPECT_THROW(task.Result(), engine::MissingReferenceError) << c.wait;
    }
    EXPECT_EQ(MissingReferenceLines(), 0) << "an awaited error is the awaiter's to see, not the log's";
}

TEST_F(OwnerBoundWaitTest, AFrameYieldStartedByTheDestructionStepEndsItsTask) {
    Task<> task;
    Waiter& waiter = MakeWaiter();
    waiter.yieldFromDestruction = &task;
    DestroyAndFree(waiter);
    ASSERT_FALSE(task.IsDone());
    runtime.StepFrame();
    ASSERT_TRUE(task.IsDone());
    EXPECT_THROW(task.Result(), engine::MissingReferenceError);
}

TEST_F(OwnerBoundWaitTest, AnUnawaitedTaskOfADestroyedComponentLogsItsErrorOnce) {
    Waiter& waiter = MakeWaiter();
    waiter.AwaitInner().Forget();
    waiter.WaitGameMilliseconds().Forget();
    DestroyAndFree(waiter);
    runtime.StepFrames(10);
    EXPECT_EQ(MissingReferenceLines(), 2) << "one line per forgotten task; the inner task's error is awaited";
}

TEST_F(OwnerBoundWaitTest, ACancelArrivingAfterTheOwnerDiedDoesNotResumeItsCode) {
    engine::CancellationSource source;
    Waiter& waiter = MakeWaiter();
    Task<> task = waiter.WaitRealTime(source.Token());
    DestroyAndFree(waiter);
    source.Cancel();
    ASSERT_TRUE(task.IsDone()) << "a cancel still resumes at once, inside the call";
    EXPECT_THROW(task.Result(), engine::MissingReferenceError) << "the dead owner wins over the cancel";
}

TEST_F(OwnerBoundWaitTest, ALiveOwnerKeepsItsTaskRunningEvenWhileDisabled) {
    Waiter& waiter = MakeWaiter();
    Task<> task = waiter.AwaitInner();
    waiter.GetObject().SetActive(false);
    runtime.StepFrames(10);
    ASSERT_TRUE(task.IsDone());
    EXPECT_NO_THROW(task.Result());
    EXPECT_EQ(waiter.resumes, 9) << "inner, outer, plus the inner's 7";
}

TEST_F(OwnerBoundWaitTest, ATaskHeldByADestroyedObjectCanStillBeAwaitedSafely) {
    // The outer task belongs to nobody and awaits a Task that lives inside a component that is freed.
    struct Holder final : engine::Component {
        Task<> held;
    };
    Holder& holder = runtime.CreateObject("Holder").AddComponent<Holder>();
    holder.held = []() -> Task<> {
        co_await engine::DelayMilliseconds(100);
    }();
    bool finished = false;
    Task<> outer = [](Task<>& inner, bool& done) -> Task<> {
        co_await inner;
        done = true;
    }(holder.held, finished);
    runtime.Destroy(holder.GetObject());
    runtime.StepFrames(10);
    EXPECT_TRUE(finished);
    EXPECT_NO_THROW(outer.Result());
}

TEST_F(OwnerBoundWaitTest, FreeCoroutinesAreBoundToTheObjectTheyAreGiven) {
    int freeCodeRuns = 0;
    Waiter& unbound = MakeWaiter();
    Task<> loose = TouchLater(freeCodeRuns, unbound, false);
    Waiter& bound = MakeWaiter();
    Task<> tied = TouchLater(freeCodeRuns, bound, true);
    runtime.Destroy(unbound.GetObject());
    DestroyAndFree(bound);
    runtime.StepFrames(10);
    EXPECT_NO_THROW(loose.Result())
        << "a free coroutine is bound only by an engine object as first parameter";
    EXPECT_EQ(freeCodeRuns, 1);
    EXPECT_THROW(tied.Result(), engine::MissingReferenceError);
}

} // namespace
