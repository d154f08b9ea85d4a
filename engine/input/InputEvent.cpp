/*
 * Converts event types to script names and back through one table indexed by the enum's value, so
 * the table must keep the enum's order.
 */
#include "engine/input/InputEvent.h"

#include <array>

namespace lh {

namespace {
constexpr std::array<std::string_view, 9> kTypeNames = {
    "down", "move", "up", "key_down", "key_up", "focus_lost", "focus_gained", "pause", "resume"};
static_assert(kTypeNames[static_cast<size_t>(InputEventType::Resume)] == "resume");
}  // namespace

std::string_view InputEventTypeName(InputEventType type) {
    auto i = static_cast<size_t>(type);
    // A value outside the enum gives an empty name instead of reading past the table.
    return i < kTypeNames.size() ? kTypeNames[i] : std::string_view{};
}

std::optional<InputEventType> InputEventTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == name) return static_cast<InputEventType>(i);
    return std::nullopt;
}

}  // namespace lh
