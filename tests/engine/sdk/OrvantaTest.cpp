// The SDK stand-in as start-up uses it: callbacks, readiness after a number of frames, and the test settings.
#include "engine/sdk/Orvanta.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Orvanta;
using engine::OrvantaSettings;

class OrvantaTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
    }
    // Replaces the settings as a whole, built from defaults plus these two fields. The tests that
    // use it call it before Initialize, so the chosen mode is in force when start-up begins.
    void Configure(OrvantaSettings::Mode mode, int64_t frames = 3) {
        OrvantaSettings settings;
        settings.mode = mode;
        settings.readyAfterFrames = frames;
        Orvanta::Api().Configure(settings);
    }
    engine::Runtime runtime;
    std::vector<std::string> calls;
};

TEST_F(OrvantaTest, EveryCallbackIsCalledOnceOnTheMainLoopWhenReady) {
    Configure(OrvantaSettings::Mode::Ready, 3);
    Orvanta& api = Orvanta::Api();
    EXPECT_EQ(&api, &Orvanta::Api()) << "one API object";
    api.RegisterReadyCallback([&] { calls.push_back("manager"); });
    api.Initialize(nullptr);
    api.RegisterReadyCallback([&] { calls.push_back("scene"); });
    // It adds to the count read at the end but must not make a callback run twice.
    api.Initialize(nullptr); // a second start, as both start-up components make one
    runtime.StepFrames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(api.IsReady());
    runtime.StepFrame();
    EXPECT_TRUE(api.IsReady());
    // Registration order decides the order of the calls, whether a callback came before Initialize
    // or after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"manager", "scene"}));
    runtime.StepFrames(5);
    EXPECT_EQ(calls.size(), 2u) << "once each";
    EXPECT_EQ(api.InitializeCalls(), 2);
}

TEST_F(OrvantaTest, LateCallbacksAndCallbacksAddedByCallbacksAreCalledToo) {
    // Even with 0 frames to wait, the callbacks run from a frame step, so the test still needs one
    // StepFrame.
    Configure(OrvantaSettings::Mode::Ready, 0);
    Orvanta& api = Orvanta::Api();
    api.Initialize();
    api.RegisterReadyCallback([&] {
        calls.push_back("first");
        api.RegisterReadyCallback([&] { calls.push_back("added inside"); });
        // Thrown after the inner registration, so the test shows both effects: the error ends up
        // in the log instead of leaving StepFrame, and the callback just added still runs in the
        // same frame.
        throw engine::InvalidOperationError("the first callback failed");
    });
    runtime.StepFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added inside"}));
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Error,
                                         "InvalidOperationError: the first callback failed"),
              1);

    api.RegisterReadyCallback([&] { calls.push_back("late"); });
    EXPECT_EQ(calls.size(), 2u) << "not inside the registration";
    runtime.StepFrame();
    EXPECT_EQ(calls.back(), "late");
    EXPECT_EQ(calls.size(), 3u);
    // A null callback is refused where it is registered, not later when a frame would call it.
    EXPECT_THROW(api.RegisterReadyCallback(nullptr), engine::ArgumentError);
}

TEST_F(OrvantaTest, ParametersAreKeptAndNothingIsReadyWithoutInitialisation) {
    Orvanta& api = Orvanta::Api();
    api.RegisterReadyCallback([&] { calls.push_back("ready"); });
    runtime.StepFrames(10);
    EXPECT_TRUE(calls.empty()) << "never asked to initialise";
    const engine::OrvantaParameters parameters{{"gameId", std::string("runewake")}, {"debug", true}};
    api.Initialize(&parameters);
    const engine::OrvantaParameters more{{"debug", 0}};
    // The second set is merged key by key: gameId survives from the first, while debug changes
    // from the bool true to the int 0. The cast to int below would throw if the old bool were
    // still there.
    api.Initialize(&more);
    EXPECT_EQ(std::any_cast<std::string>(api.Parameters().at("gameId")), "runewake");
    EXPECT_EQ(std::any_cast<int>(api.Parameters().at("debug")), 0);
    // This test calls no Configure, so it relies on the default settings becoming ready within
    // three frames of Initialize. Two Initialize calls still give one callback.
    runtime.StepFrames(3);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(OrvantaTest, NeverReadyCallsNothing) {
    Configure(OrvantaSettings::Mode::NeverReady);
    Orvanta::Api().RegisterReadyCallback([&] { calls.push_back("ready"); });
    Orvanta::Api().Initialize();
    // Far beyond the three frames Configure sets by default, so a late readiness would show.
    runtime.StepFrames(600);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Orvanta::Api().IsReady());
}

TEST_F(OrvantaTest, AFailingInitialisationThrowsAndNeverBecomesReady) {
    Configure(OrvantaSettings::Mode::InitializationFails);
    Orvanta::Api().RegisterReadyCallback([&] { calls.push_back("registered before the failure"); });
    // The error reaches the caller of Initialize directly. The callback registered earlier stays
    // uncalled through the frames that follow.
    EXPECT_THROW(Orvanta::Api().Initialize(), engine::OrvantaError);
    runtime.StepFrames(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Orvanta::Api().IsInitialized());
}

} // namespace
