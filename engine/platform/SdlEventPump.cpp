/*
 * Translates SDL events into engine input events and passes them to the sink at once, while quit
 * and resize are kept as flags for the owner to read after polling. Mouse and touch share finger
 * 0: a touch in slot 0 blocks the mouse, and a held mouse button keeps new touches out of slot 0.
 * Window metrics scale both kinds of pointer to drawable pixels, so they must be set before
 * positions mean anything.
 */
#include "engine/platform/SdlEventPump.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/SdlKeys.h"

namespace lh {

void SdlEventPump::SetWindowMetrics(int windowWidth, int windowHeight, int drawableWidth,
                                    int drawableHeight) {
    // A zero size would divide by zero or collapse all positions to 0, so the last good metrics
    // stay in force.
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return;
    scaleX_ = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    scaleY_ = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
    // Compared before the stored size is overwritten. A change of window size alone updates the
    // scales without reporting a resize.
    if (drawableWidth != drawableWidth_ || drawableHeight != drawableHeight_) resized_ = true;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

// Several size changes between two calls collapse into one report carrying the latest size. The
// out values are left untouched when nothing changed.
bool SdlEventPump::TakeResize(int& drawableWidth, int& drawableHeight) {
    if (!resized_) return false;
    resized_ = false;
    drawableWidth = drawableWidth_;
    drawableHeight = drawableHeight_;
    return true;
}

void SdlEventPump::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlEventPump::Emit(InputEventType type, float x, float y, int finger) {
    InputEvent ev;
    ev.type = type;
    ev.position = {x, y};
    ev.finger = finger;
    sink_(ev);
}

void SdlEventPump::EmitSimple(InputEventType type) {
    InputEvent ev;
    ev.type = type;
    sink_(ev);
}

// Gives the finger number already assigned to an SDL finger id, or -1 if that finger is not being
// tracked.
int SdlEventPump::TouchSlot(int64_t fingerId) const {
    for (size_t i = 0; i < touchIds_.size(); ++i)
        if (touchIds_[i] == fingerId) return static_cast<int>(i);
    return -1;
}

int SdlEventPump::FreeSlot() const {
    // Slot 0 is passed over while the mouse holds it: with the button down, the first touch
    // becomes finger 1. Returns -1 when no slot is left.
    for (size_t i = 0; i < touchIds_.size(); ++i)
        if (touchIds_[i] == kFree && !(i == 0 && mouseHeld_)) return static_cast<int>(i);
    return -1;
}

void SdlEventPump::ReleaseAll() {
    mouseHeld_ = false;
    touchIds_.fill(kFree);
}

// Minimising and going to the background can both arrive for one pause; the comparison lets the
// first through and ignores the second.
void SdlEventPump::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Held pointers are forgotten before the event goes out, so an up that arrives later matches
    // nothing and is not emitted.
    if (paused) ReleaseAll();
    EmitSimple(paused ? InputEventType::Pause : InputEventType::Resume);
}

void SdlEventPump::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    EmitSimple(InputEventType::FocusGained);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ReleaseAll();
                    EmitSimple(InputEventType::FocusLost);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // The drawable size comes from the window itself when it exists; synthetic
                    // events (tests) carry the new size in window units.
                    SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
                    int ww = e.window.data1, wh = e.window.data2, dw = 0, dh = 0;
                    if (w) {
                        SDL_GetWindowSize(w, &ww, &wh);
                        SDL_GL_GetDrawableSize(w, &dw, &dh);
                    } else {
                        // Without a window the current scale is reused and rounded to the nearest
                        // pixel: 801 units at a scale of 1.5 give 1202.
                        dw = static_cast<int>(static_cast<float>(ww) * scaleX_ + 0.5f);
                        dh = static_cast<int>(static_cast<float>(wh) * scaleY_ + 0.5f);
                    }
                    SetWindowMetrics(ww, wh, dw, dh);
                    break;
                }
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also produce mouse events in SDL, marked with this id; letting them through
            // would report the same contact twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A touch holding finger 0 owns it; the mouse waits until it lifts.
            if (touchIds_[0] != kFree) break;
            // Drops an up whose down was never accepted, for example a button pressed while a
            // touch owned finger 0 and released after it lifted.
            if (down == mouseHeld_) break;
            mouseHeld_ = down;
            Emit(down ? InputEventType::Down : InputEventType::Up, static_cast<float>(e.button.x) * scaleX_,
                 static_cast<float>(e.button.y) * scaleY_, 0);
            break;
        }
        case SDL_MOUSEMOTION:
            // Moves are reported whether or not the button is held, so hovering reaches the sink
            // too.
            if (e.motion.which == SDL_TOUCH_MOUSEID || touchIds_[0] != kFree) break;
            Emit(InputEventType::Move, static_cast<float>(e.motion.x) * scaleX_,
                 static_cast<float>(e.motion.y) * scaleY_, 0);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window, so they are multiplied by the
            // drawable size rather than by the window scale: 0.25 across 1600 pixels is 400.
            const float x = e.tfinger.x * static_cast<float>(drawableWidth_);
            const float y = e.tfinger.y * static_cast<float>(drawableHeight_);
            const int64_t id = e.tfinger.fingerId;
            int slot = TouchSlot(id);
            if (e.type == SDL_FINGERDOWN) {
                if (slot >= 0) break;  // a repeated down of a finger already down
                slot = FreeSlot();
                if (slot < 0) {
                    Log::Warning("Touch: more than " + std::to_string(Input::kMaxTouches) +
                                 " fingers at once; the extra finger is ignored");
                    break;
                }
                touchIds_[static_cast<size_t>(slot)] = id;
                Emit(InputEventType::Down, x, y, slot);
            } else if (slot >= 0) {
                if (e.type == SDL_FINGERUP) {
                    touchIds_[static_cast<size_t>(slot)] = kFree;
                    Emit(InputEventType::Up, x, y, slot);
                } else {
                    Emit(InputEventType::Move, x, y, slot);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is filtered out, so a held key gives a single KeyDown.
            if (e.key.repeat) break;
            Key k = KeyFromSdlKeycode(e.key.keysym.sym);
            if (k == Key::None) break;
            InputEvent ev;
            ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            ev.key = k;
            sink_(ev);
            break;
        }
        default:
            break;
    }
}

}  // namespace lh
