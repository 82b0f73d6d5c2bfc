// What the log echoes to standard error: every new line at once, repeats of a line counted and told at most
// once a second of real time, and the capture that tests read untouched by that.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetClock([this] { return now; });
        Log::SetEcho(true);
        Log::ClearCapture();
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override {
        Log::SetEcho(false);
        Log::SetClock({});
    }
    // The lines echoed since the last call.
    static std::vector<std::string> Echoed() {
        std::istringstream text(::testing::internal::GetCapturedStderr());
        ::testing::internal::CaptureStderr();
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    double now = 100.0;
};

TEST_F(LogTest, ARepeatedLineIsCountedAndToldOnceASecond) {
    for (int i = 0; i < 1000; ++i) {
        Log::Error("no receiver for 'OnStep'");
        now += 0.0005; // 1000 lines in half a second
    }
    EXPECT_EQ(Echoed(), std::vector<std::string>{"[error] no receiver for 'OnStep'"});
    now = 101.5;
    Log::Error("no receiver for 'OnStep'");
    EXPECT_EQ(Echoed(), std::vector<std::string>{
                            "[error] no receiver for 'OnStep' (repeated 999 more times before this)"});
    Log::Error("no receiver for 'OnStep'");
    EXPECT_TRUE(Echoed().empty());
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "no receiver for 'OnStep'"), 1002)
        << "the capture keeps all";
    ::testing::internal::GetCapturedStderr();
}

TEST_F(LogTest, TheFirstOccurrenceOfEveryNewLineIsEchoedAtOnce) {
    for (int i = 0; i < 3; ++i) {
        Log::Error("A");
        Log::Error("B");
        Log::Info("A"); // another level is another line
    }
    Log::Error("C");
    EXPECT_EQ(Echoed(), (std::vector<std::string>{"[error] A", "[error] B", "[info]  A", "[error] C"}));
    ::testing::internal::GetCapturedStderr();
}

TEST_F(LogTest, ALineBreakInsideAMessageIsFoldedIntoABlankEchoedAndCaptured) {
    Log::Error("bad value\nin 'Game.scene.json'\r\n");
    Log::Info("plain");
    EXPECT_EQ(Echoed(),
              (std::vector<std::string>{"[error] bad value in 'Game.scene.json'  ", "[info]  plain"}));
    EXPECT_EQ(Log::CountCaptured(LogLevel::Error, "bad value in 'Game.scene.json'  "), 1);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Info, "plain"), 1);
    ::testing::internal::GetCapturedStderr();
}

} // namespace
} // namespace engine
