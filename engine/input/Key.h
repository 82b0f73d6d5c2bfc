#pragma once
// The keyboard keys the engine tells apart, and their names in scripted input ("W", "LeftShift", "Digit1").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key : int32_t {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Tab, Backspace, Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count
    // clang-format on
};

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

std::string KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

} // namespace engine
