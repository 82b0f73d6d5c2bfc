/*
 * Converts keys to their names and back. KeyFromName tries the name of every key in turn, so
 * KeyName alone defines the spelling and the two directions cannot drift apart.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {

namespace {
// Must follow the order of Key from Space to RightAlt. The assertion below catches a wrong count
// but not two names swapped.
constexpr std::array<const char*, 15> kNamed = {
    "Space", "Return",    "Escape",     "Tab",         "Backspace",    "Left",    "Right",   "Up",
    "Down",  "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"};
static_assert(kNamed.size() == kKeyCount - static_cast<size_t>(Key::Space));
} // namespace

std::string KeyName(Key key) {
    const auto k = static_cast<int32_t>(key);
    if (key >= Key::A && key <= Key::Z) {
        // Works without subtracting Key::A because A is the enum's first value, 0.
        return std::string(1, static_cast<char>('A' + k));
    }
    if (key >= Key::Digit0 && key <= Key::Digit9) {
        return "Digit" + std::to_string(k - static_cast<int32_t>(Key::Digit0));
    }
    if (key >= Key::F1 && key <= Key::F12) {
        return "F" + std::to_string(k - static_cast<int32_t>(Key::F1) + 1);
    }
    if (key >= Key::Space && key < Key::Count) {
        return kNamed[static_cast<size_t>(k - static_cast<int32_t>(Key::Space))];
    }
    // Count and values outside the enum end here. KeyFromName does not accept "None", as no real
    // key bears it.
    return "None";
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t k = 0; k < kKeyCount; ++k) {
        if (KeyName(static_cast<Key>(k)) == name) {
            return static_cast<Key>(k);
        }
    }
    return std::nullopt;
}

} // namespace engine
