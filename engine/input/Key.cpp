/*
 * Converts keys to script names and back through one table indexed by the enum's value. KeyName
 * indexes it directly; KeyFromName searches it in order and ignores ASCII case, so the name of a
 * real key parses back to that key.
 */
#include "engine/input/Key.h"

#include <array>

namespace lh {

namespace {

// Indexed by the enum's value; the order must follow the declaration in Key.h.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "escape", "enter", "tab", "backspace", "delete", "insert", "home", "end", "page_up", "page_down",
    "left", "right", "up", "down",
    "backquote", "minus", "equals", "left_bracket", "right_bracket", "backslash", "semicolon", "quote",
    "comma", "period", "slash",
    "left_shift", "right_shift", "left_control", "right_control", "left_alt", "right_alt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
// clang-format on
static_assert(kNames[static_cast<int>(Key::Z)] == "z" && kNames[static_cast<int>(Key::Digit9)] == "9");
// A name added or dropped before one of the checked entries shifts it and stops the build.
static_assert(kNames[static_cast<int>(Key::Down)] == "down" && kNames[static_cast<int>(Key::F12)] == "f12");

constexpr char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `a` is folded, so `lowerB` must already be lower case, as the table's names are.
bool EqualsIgnoringCase(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != lowerB[i]) return false;
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Starts at 1 because entry 0 is the empty name of None, which is not a key to be found.
    for (int i = 1; i < kKeyCount; ++i)
        if (EqualsIgnoringCase(name, kNames[static_cast<size_t>(i)])) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace lh
