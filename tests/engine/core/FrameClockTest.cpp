// The clocks as game code reads them through Time: always those of the running runtime, from the first read
// of a frame, after a new time scale, and again when a runtime made inside another one ends.
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

using engine::Runtime;
using engine::Time;

// What a per-frame step reads of the frame's time.
struct TimeReader : engine::Component {
    float deltaTime = -1.0f;
    int64_t frame = -1;
    void Update() override {
        deltaTime = Time::DeltaTime();
        frame = Time::FrameCount();
    }
};

void ExpectTimeReads(const Runtime& runtime) {
    EXPECT_EQ(Time::DeltaTime(), runtime.DeltaTime());
    EXPECT_EQ(Time::UnscaledDeltaTime(), runtime.UnscaledDeltaTime());
    EXPECT_EQ(Time::TimeScale(), runtime.TimeScale());
    EXPECT_EQ(Time::GameTime(), runtime.GameTime());
    EXPECT_EQ(Time::RealTime(), runtime.RealTime());
    EXPECT_EQ(Time::FrameCount(), runtime.FrameCount());
}

TEST(FrameClockTest, AStepReadsItsOwnFramesTime) {
    engine::Log::SetEcho(false);
    Runtime runtime;
    TimeReader& reader = runtime.CreateObject("Reader").AddComponent<TimeReader>();
    runtime.StepFrame();
    runtime.StepFrame(1.0); // a stall: game time takes a third of a second of it
    EXPECT_FLOAT_EQ(reader.deltaTime, 1.0f / 3.0f);
    EXPECT_EQ(reader.frame, 2);
    ExpectTimeReads(runtime);

    runtime.SetTimeScale(0.5f);
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "a new time scale reads at once";
    runtime.StepFrame(0.1);
    EXPECT_FLOAT_EQ(reader.deltaTime, 0.05f);
    ExpectTimeReads(runtime);
}

TEST(FrameClockTest, ARuntimeThatEndsHandsTheClocksBackToTheOneBefore) {
    Runtime outer;
    outer.StepFrames(3);
    {
        Runtime inner;
        EXPECT_EQ(Time::FrameCount(), 0) << "a new runtime's clocks start at zero";
        inner.StepFrame(0.25);
        ExpectTimeReads(inner);
        outer.StepFrame(); // not the running one: its frame does not show through Time
        ExpectTimeReads(inner);
    }
    ExpectTimeReads(outer);
    EXPECT_EQ(Time::FrameCount(), 4);
}

TEST(FrameClockTest, NoRuntimeNoClock) {
    EXPECT_THROW(Time::DeltaTime(), engine::InvalidOperationError);
    EXPECT_THROW(Time::FrameCount(), engine::InvalidOperationError);
}

} // namespace
