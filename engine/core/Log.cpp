#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
    bool echo = true;
    bool capture = true;
    std::vector<LogLine> lines;
};

LogState& State() {
    static LogState state;
    return state;
}

// Messages are text only and one line each: a line break inside a message is folded into a blank.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return line;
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
    std::string line = OneLine(text);
    if (state.echo) {
        std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info] ", line.c_str());
    }
    if (state.capture) {
        state.lines.push_back({level, std::move(line)});
    }
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}
void Log::SetCapture(bool capture) {
    State().capture = capture;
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
