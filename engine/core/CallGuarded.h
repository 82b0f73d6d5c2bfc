#pragma once
// The one rule for every call the engine makes into game code (a lifecycle step, a contact, a clip event, a
// button press, a system's hook, a handler): an error ends that call only, is written to the error log as
// one line "<type>: <message>", and the engine goes on.
#include <utility>

namespace engine {

namespace detail {
// Writes the error being handled to the error log.
void LogHandledError();
} // namespace detail

// True when the call finished; false when it ended with an error, which is logged.
template <typename Call>
bool CallGuarded(Call&& call) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        detail::LogHandledError();
        return false;
    }
}

} // namespace engine
