#pragma once
// The game's log: two levels, one line per message, to standard error and to a capture that tests read.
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
    static const std::vector<LogLine>& Captured();
    static void ClearCapture();
    // How many captured lines of the level hold the text (the whole line when exact).
    static int CountCaptured(LogLevel level, std::string_view text, bool exact = true);
};

} // namespace engine
