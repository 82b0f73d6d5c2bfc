// Start-up through the SDK stand-in: the frame-rate target, the ready callbacks and the scene loads.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/sdk/Orvanta.h"
#include "src/game/GameManager.h"

#include <gtest/gtest.h>

namespace {

using engine::OrvantaSettings;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearCapture();
    }
    // The start-up scene of build index 0 with its start-up components, and a gameplay scene at 1.
    void Start(OrvantaSettings::Mode mode, int64_t readyAfterFrames = 3) {
        engine::Orvanta::Api().Configure({mode, readyAfterFrames});
        runtime.SetBuildList({
            {"Startup",
             [](engine::Runtime& r, engine::Scene&) {
                 r.CreateObject("GameManager").AddComponent<GameManager>();
             }},
            {"Gameplay", {}},
        });
        runtime.LoadSceneNow(0);
    }
    int Errors(const char* line) const { return engine::Log::CountCaptured(engine::LogLevel::Error, line); }

    engine::Runtime runtime;
};

TEST_F(StartupTest, TheTargetIsSetOnCreationAndAgainWhenTheSdkIsReady) {
    Start(OrvantaSettings::Mode::Ready, 3);
    EXPECT_EQ(runtime.TargetFrameRate(), 60) << "before the SDK is ready";
    EXPECT_EQ(engine::Orvanta::Api().InitializeCalls(), 1);
    EXPECT_TRUE(engine::Orvanta::Api().Parameters().empty()) << "started with no parameter map";
    runtime.SetTargetFrameRate(30);
    runtime.StepFrames(2);
    EXPECT_EQ(runtime.TargetFrameRate(), 30);
    runtime.StepFrame();
    EXPECT_EQ(runtime.TargetFrameRate(), 60);
    EXPECT_EQ(engine::Log::CountCaptured(engine::LogLevel::Info, "Orvanta ready"), 1);
}

TEST_F(StartupTest, AFailingSdkStartEndsTheCreationStepBeforeTheTarget) {
    Start(OrvantaSettings::Mode::InitializationFails);
    EXPECT_EQ(runtime.TargetFrameRate(), -1);
    EXPECT_EQ(Errors("OrvantaError: the SDK failed to initialise"), 1);
    runtime.StepFrames(10);
    EXPECT_EQ(runtime.TargetFrameRate(), -1);
    EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 0);
}

} // namespace
