#pragma once
// The game's log: two levels, one line per message, to standard error and to a capture that tests read.
// Standard error is spared floods: a line is echoed at once the first time, but the same line again within a
// second of real time is only counted, and the count comes with its next echo (or when the program ends).
// The capture keeps every line.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Standard error is on by default; tests usually keep only the capture.
    static void SetEcho(bool echo);
    static void SetCapture(bool capture);
    // The real-time clock, in seconds, that spaces repeated lines (empty: the steady clock). Forgets the
    // lines seen so far.
    static void SetClock(std::function<double()> seconds);
    static const std::vector<LogLine>& Captured();
    static void ClearCapture();
    // How many captured lines of the level hold the text (the whole line when exact).
    static int CountCaptured(LogLevel level, std::string_view text, bool exact = true);
};

} // namespace engine
