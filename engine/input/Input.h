#pragma once
// Raw input as the game reads it: the primary pointer, the touches, the keyboard.
//
// Positions read here are screen pixels with the origin at the BOTTOM-LEFT corner and y growing
// up, the convention of the UI and camera math. Events come in with window coordinates (origin
// at the top-left, y growing down); Apply converts them with the Screen::Height() in force at that
// moment: screen y = Screen::Height() - window y.
//
// Each frame the engine calls BeginFrame(), then Apply() for every event of the frame, then runs
// the game, which reads the state. A press and a release within one frame both show: GetKeyDown
// and GetKeyUp are both true that frame although GetKey is false. Main thread only.
#include <array>
#include <cstdint>

#include "engine/core/ContextPart.h"
#include "engine/core/Vector2.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace lh {

enum class TouchPhase : uint8_t {
    Began,       ///< went down this frame (it may also have moved since)
    Moved,       ///< down since an earlier frame and moved this frame
    Stationary,  ///< down since an earlier frame, not moved this frame
    Ended,       ///< lifted this frame; gone from the next frame on
    Canceled,    ///< taken away by a focus loss or pause this frame; gone from the next frame on
};

/// One finger as of this frame.
struct TouchState {
    int fingerId = -1;
    /// Screen pixels, bottom-left origin.
    Vector2 position;
    /// Pixels moved since the start of this frame (since the down for a touch that began this frame).
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Canceled;
};

/// Fingers tracked at once; a further finger's events are ignored (with a warning) until one lifts.
inline constexpr int kInputMaxTouches = 16;

/// The raw input of one engine context.
struct InputState {
    Vector2 pointerPosition;
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;

    std::array<TouchState, kInputMaxTouches> touches{};
    // Where each touch stood when the frame began, for deltaPosition.
    std::array<Vector2, kInputMaxTouches> frameStart{};
    int touchCount = 0;

    std::array<bool, kKeyCount> keyHeld{};
    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyUp{};
};

class Input {
public:
    static constexpr int kMaxTouches = kInputMaxTouches;

    // --- primary pointer: finger 0, which is also the mouse with its primary button ---

    /// Last known position of finger 0 / the mouse (pressed or hovering); (0, 0) before any event.
    static Vector2 PointerPosition() { return S().pointerPosition; }
    /// The primary button (or finger 0) is held now.
    static bool GetPointerButton() { return S().pointerHeld; }
    /// The primary button went down during this frame (true even if it also went up again).
    static bool GetPointerButtonDown() { return S().pointerDown; }
    /// The primary button went up (or was released by a focus loss) during this frame.
    static bool GetPointerButtonUp() { return S().pointerUp; }

    // --- touches: every pressed finger, the mouse's pressed primary button counted as finger 0 ---

    /// Fingers down now plus those that ended or were canceled during this frame.
    static int TouchCount() { return S().touchCount; }
    /// The touch at `index` in [0, TouchCount()), in the order the fingers went down. A finger lifted
    /// and put down again within one frame is listed twice that frame, its ended touch before the new
    /// one, so that the first tap's release is not lost. An index out of
    /// range is a misuse: it logs an error and returns a Canceled touch with finger id -1.
    static TouchState Touch(int index);

    // --- keyboard ---

    /// `key` is held now. Always false for Key::None.
    static bool GetKey(Key key) { return Valid(key) && S().keyHeld[Index(key)]; }
    /// `key` went down during this frame (true even if it also went up again). Repeats of a held key
    /// do not count.
    static bool GetKeyDown(Key key) { return Valid(key) && S().keyDown[Index(key)]; }
    /// `key` went up (or was released by a focus loss) during this frame.
    static bool GetKeyUp(Key key) { return Valid(key) && S().keyUp[Index(key)]; }

    // --- engine side ---

    /// Starts a frame: clears the went-down/went-up flags, drops the touches that ended or were
    /// canceled last frame, and makes the rest Stationary.
    static void BeginFrame();
    /// Feeds one event (its `frame` field is not looked at). Focus loss and pause release every held
    /// key, the primary button and every touch, so nothing stays stuck while the window is away;
    /// focus gain and resume change nothing here.
    static void Apply(const InputEvent& event);
    /// Back to the state of a fresh process: nothing held, no touches, pointer at (0, 0).
    static void Reset();

    /// Window pixels (top-left origin) to screen pixels (bottom-left origin), and back; both use the
    /// current Screen::Height().
    static Vector2 WindowToScreen(Vector2 windowPosition);
    static Vector2 ScreenToWindow(Vector2 screenPosition);

private:
    static constexpr bool Valid(Key key) { return key > Key::None && key < Key::Count; }
    static constexpr size_t Index(Key key) { return static_cast<size_t>(key); }
    static int FindTouch(int fingerId);
    static void ApplyPointer(const InputEvent& event);
    static void ApplyKey(Key key, bool down);
    static void ReleaseAll();

    static InputState& S() { return ContextPart<InputState>::Get(); }
};

}  // namespace lh
