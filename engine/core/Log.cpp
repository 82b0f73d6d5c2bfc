#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>

namespace engine {

namespace {

// A line echoed again within this much real time is counted instead; the count comes with its next echo.
constexpr double kRepeatSeconds = 1.0;
// Distinct lines remembered for that; the oldest is forgotten (with its count written out) beyond this.
constexpr size_t kRememberedLines = 64;

struct RecentLine {
    LogLevel level;
    std::string text;
    double echoedAt;
    size_t repeats; // held back since the last echo
};

void Echo(LogLevel level, std::string_view line) {
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info] ",
                 static_cast<int>(line.size()), line.data());
}

std::string Repeated(size_t repeats) {
    return " (repeated " + std::to_string(repeats) + " more time" + (repeats == 1 ? "" : "s");
}

void EchoRepeats(const RecentLine& recent) {
    if (recent.repeats > 0) {
        Echo(recent.level, recent.text + Repeated(recent.repeats) + ")");
    }
}

struct LogState {
    bool echo = true;
    bool capture = true;
    std::vector<LogLine> lines;
    std::vector<RecentLine> recent; // newest last
    std::function<double()> clock;

    ~LogState() {
        for (const RecentLine& line : recent) {
            EchoRepeats(line); // a count held back when the program ends is still told
        }
    }
    double Now() const {
        if (clock) {
            return clock();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // A line new to the recent ones is always echoed at once; a repeat only once a second, with its count.
    void EchoLimited(LogLevel level, std::string_view line) {
        const double now = Now();
        for (RecentLine& seen : recent) {
            if (seen.level == level && seen.text == line) {
                if (now - seen.echoedAt < kRepeatSeconds) {
                    ++seen.repeats;
                } else {
                    if (seen.repeats > 0) {
                        Echo(level, seen.text + Repeated(seen.repeats) + " before this)");
                    } else {
                        Echo(level, line);
                    }
                    seen.echoedAt = now;
                    seen.repeats = 0;
                }
                return;
            }
        }
        if (recent.size() >= kRememberedLines) {
            EchoRepeats(recent.front());
            recent.erase(recent.begin());
        }
        Echo(level, line);
        recent.push_back({level, std::string(line), now, 0});
    }
};

LogState& State() {
    static LogState state;
    return state;
}

// Messages are text only and one line each: a line break inside a message is folded into a blank. A
// message without one is taken as it is, so that an ordinary line is not copied to be written.
std::string_view OneLine(std::string_view text, std::string& folded) {
    if (text.find_first_of("\n\r") == std::string_view::npos) {
        return text;
    }
    folded.assign(text);
    for (char& c : folded) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return folded;
}
} // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::string folded;
    const std::string_view line = OneLine(text, folded);
    if (state.echo) {
        state.EchoLimited(level, line);
    }
    if (state.capture) {
        state.lines.push_back({level, std::string(line)});
    }
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}
void Log::SetCapture(bool capture) {
    State().capture = capture;
}
void Log::SetClock(std::function<double()> seconds) {
    LogState& state = State();
    state.clock = std::move(seconds);
    state.recent.clear();
}
const std::vector<LogLine>& Log::Captured() {
    return State().lines;
}
void Log::ClearCapture() {
    State().lines.clear();
}

int Log::CountCaptured(LogLevel level, std::string_view text, bool exact) {
    int count = 0;
    for (const LogLine& line : State().lines) {
        const bool matches = exact ? line.text == text : line.text.find(text) != std::string::npos;
        count += line.level == level && matches ? 1 : 0;
    }
    return count;
}

} // namespace engine
