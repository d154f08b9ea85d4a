#pragma once
// One raw input event as a platform window (or an input script) reports it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Vector2.h"
#include "engine/input/Key.h"

namespace lh {

enum class InputEventType : uint8_t {
    Down,         ///< a finger (or the mouse's primary button) pressed at `position`
    Move,         ///< a finger or the mouse moved to `position` (pressed or hovering)
    Up,           ///< a finger lifted (or the primary button released) at `position`
    KeyDown,      ///< `key` pressed
    KeyUp,        ///< `key` released
    FocusLost,    ///< the window lost the keyboard/pointer focus
    FocusGained,  ///< the window got the focus back
    Pause,        ///< the application was sent to the background
    Resume,       ///< the application came back to the foreground
};

/// The script name of a type: "down", "move", "up", "key_down", "key_up", "focus_lost",
/// "focus_gained", "pause", "resume".
std::string_view InputEventTypeName(InputEventType type);
/// The type a script name stands for (exact, lower case); empty when unknown.
std::optional<InputEventType> InputEventTypeFromName(std::string_view name);

/// True for Down, Move and Up: the types that carry a position and a finger.
constexpr bool IsPointerEvent(InputEventType t) {
    return t == InputEventType::Down || t == InputEventType::Move || t == InputEventType::Up;
}
/// True for KeyDown and KeyUp: the types that carry a key.
constexpr bool IsKeyEvent(InputEventType t) {
    return t == InputEventType::KeyDown || t == InputEventType::KeyUp;
}

struct InputEvent {
    /// The frame the event belongs to, counted like Time::FrameCount() (the first frame is 1). Not
    /// negative.
    int64_t frame = 0;
    InputEventType type = InputEventType::Move;
    /// Pointer events only: window pixels with the origin at the top-left corner, y growing down
    /// (as windows report them). Input converts to bottom-left-origin screen pixels.
    Vector2 position;
    /// Pointer events only: 0 for the mouse and for the first finger; further fingers count up.
    int finger = 0;
    /// Key events only.
    Key key = Key::None;

    bool operator==(const InputEvent&) const = default;
};

}  // namespace lh
