#pragma once
// Keyboard keys by what they mean, not by platform scan code. The platform backend maps its own
// key codes onto these; scripts and recordings name them with KeyName().
#include <cstdint>
#include <optional>
#include <string_view>

namespace lh {

// clang-format off
enum class Key : uint8_t {
    None,  ///< no key; never reported held
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Escape, Enter, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Left, Right, Up, Down,
    Backquote, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  ///< number of values; not a key
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// The script name of a key: "a".."z", "0".."9", "space", "escape", "enter", "left", "backquote",
/// "left_shift", "f1"... Lower case, stable (recordings depend on it). Empty for None and Count.
std::string_view KeyName(Key key);

/// The key a script name stands for, compared without regard to ASCII case ("D" is Key::D).
/// Empty for an unknown name, for "" and for the names of None/Count.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace lh
