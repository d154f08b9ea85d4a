#include "engine/input/Input.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace lh {

TouchState Input::Touch(int index) {
    if (index < 0 || index >= S().touchCount) {
        Log::Error("Input::Touch: index " + std::to_string(index) + " is out of range (" +
                   std::to_string(S().touchCount) + " touches)");
        return TouchState{};
    }
    return S().touches[static_cast<size_t>(index)];
}

void Input::BeginFrame() {
    S().pointerDown = S().pointerUp = false;
    S().keyDown.fill(false);
    S().keyUp.fill(false);
    int kept = 0;
    for (int i = 0; i < S().touchCount; ++i) {
        TouchState t = S().touches[static_cast<size_t>(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
        S().touches[static_cast<size_t>(kept)] = t;
        S().frameStart[static_cast<size_t>(kept)] = t.position;
        ++kept;
    }
    S().touchCount = kept;
}

void Input::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::Down:
        case InputEventType::Move:
        case InputEventType::Up:
            ApplyPointer(e);
            break;
        case InputEventType::KeyDown:
            ApplyKey(e.key, true);
            break;
        case InputEventType::KeyUp:
            ApplyKey(e.key, false);
            break;
        case InputEventType::FocusLost:
        case InputEventType::Pause:
            ReleaseAll();
            break;
        case InputEventType::FocusGained:
        case InputEventType::Resume:
            break;
    }
}

int Input::FindTouch(int fingerId) {
    // Newest first: a finger lifted and put down again this frame has its ended touch listed
    // before the new one, and only the new one takes further events.
    for (int i = S().touchCount; i-- > 0;)
        if (S().touches[static_cast<size_t>(i)].fingerId == fingerId) return i;
    return -1;
}

void Input::ApplyPointer(const InputEvent& e) {
    if (e.finger < 0) {
        Log::Warning("Input: ignored a pointer event with the negative finger id " +
                     std::to_string(e.finger));
        return;
    }
    const Vector2 pos = WindowToScreen(e.position);
    const bool primary = e.finger == 0;
    if (primary) S().pointerPosition = pos;

    const int i = FindTouch(e.finger);
    TouchState* t = i >= 0 ? &S().touches[static_cast<size_t>(i)] : nullptr;
    // A touch that ended this frame stays listed until the next BeginFrame, so that its release
    // (and the click it makes) is still seen; a new down of the same finger is a new touch.
    const bool live = t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;

    switch (e.type) {
        case InputEventType::Down: {
            if (live) {
                // A second down without an up in between (a platform that lost the up): keep the touch
                // and treat it as a move rather than invent a second finger with the same id.
                t->position = pos;
                t->deltaPosition = pos - S().frameStart[static_cast<size_t>(i)];
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                break;
            }
            // Only when every slot is taken does the new press replace the ended touch of its finger.
            if (!t || S().touchCount < kMaxTouches) {
                if (S().touchCount == kMaxTouches) {
                    Log::Warning("Input: more than " + std::to_string(kMaxTouches) +
                                 " fingers down; finger " + std::to_string(e.finger) + " is ignored");
                    return;
                }
                t = &S().touches[static_cast<size_t>(S().touchCount++)];
            }
            const size_t slot = static_cast<size_t>(t - S().touches.data());
            *t = TouchState{e.finger, pos, Vector2::Zero(), TouchPhase::Began};
            S().frameStart[slot] = pos;
            if (primary) {
                S().pointerHeld = true;
                S().pointerDown = true;
            }
            break;
        }
        case InputEventType::Move:
            // A move of a finger that is not down is a hovering mouse: only the pointer position follows.
            if (!live) break;
            t->position = pos;
            t->deltaPosition = pos - S().frameStart[static_cast<size_t>(i)];
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            break;
        case InputEventType::Up:
            // An up of a finger that never went down here (pressed before the window had focus) has
            // nothing to release.
            if (!live) break;
            t->position = pos;
            t->deltaPosition = pos - S().frameStart[static_cast<size_t>(i)];
            t->phase = TouchPhase::Ended;
            if (primary) {
                S().pointerHeld = false;
                S().pointerUp = true;
            }
            break;
        default:
            break;
    }
}

void Input::ApplyKey(Key key, bool down) {
    if (!Valid(key)) return;
    const size_t k = Index(key);
    if (down) {
        if (S().keyHeld[k]) return;  // auto-repeat
        S().keyHeld[k] = true;
        S().keyDown[k] = true;
    } else {
        if (!S().keyHeld[k]) return;
        S().keyHeld[k] = false;
        S().keyUp[k] = true;
    }
}

void Input::ReleaseAll() {
    for (size_t k = 0; k < S().keyHeld.size(); ++k) {
        if (S().keyHeld[k]) S().keyUp[k] = true;
        S().keyHeld[k] = false;
    }
    if (S().pointerHeld) S().pointerUp = true;
    S().pointerHeld = false;
    for (int i = 0; i < S().touchCount; ++i) {
        TouchState& t = S().touches[static_cast<size_t>(i)];
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    }
}

void Input::Reset() {
    S().pointerPosition = Vector2::Zero();
    S().pointerHeld = S().pointerDown = S().pointerUp = false;
    S().touches.fill(TouchState{});
    S().frameStart.fill(Vector2::Zero());
    S().touchCount = 0;
    S().keyHeld.fill(false);
    S().keyDown.fill(false);
    S().keyUp.fill(false);
}

Vector2 Input::WindowToScreen(Vector2 p) { return {p.x, static_cast<float>(Screen::Height()) - p.y}; }
Vector2 Input::ScreenToWindow(Vector2 p) { return {p.x, static_cast<float>(Screen::Height()) - p.y}; }

}  // namespace lh
