#pragma once
// Turns SDL's events into the engine's raw input events and window facts.
//
// Pointer positions are reported in drawable pixels with the origin at the top-left, the units of
// Screen::Width/Height, so that Input's conversion to bottom-left screen pixels holds on
// high-density displays too. The mouse with its primary button is finger 0; touch fingers take
// the lowest free finger numbers (0 when the mouse is not held), so several fingers at once arrive
// as fingers 0, 1, 2... in the order they went down, and a number is free again once its finger
// lifts. Mouse events SDL makes up from touches are dropped (the touches arrive themselves).
//
// Focus: the window's keyboard focus gives FocusGained/FocusLost. Pause: minimising the window, or
// the system sending the application to the background, gives Pause; restoring gives Resume. Each
// is reported once per change.
//
// Main thread only. The pump keeps no SDL state of its own, so Handle() may be fed synthetic events.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

union SDL_Event;

namespace lh {

class SdlEventPump {
public:
    /// Receives every translated event, in order (normally InputPump::Queue).
    using Sink = std::function<void(const InputEvent&)>;

    explicit SdlEventPump(Sink sink) : sink_(std::move(sink)) { touchIds_.fill(kFree); }

    /// The window's size in window units and in drawable pixels (call at start and on resize);
    /// before the first call both are taken as 1 x 1 unit per pixel of a 1 x 1 window.
    void SetWindowMetrics(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    /// Reads and handles every pending SDL event (SDL's video or events subsystem must be started).
    void Poll();
    /// Handles one event.
    void Handle(const SDL_Event& event);

    /// The window was closed or the application asked to quit.
    bool QuitRequested() const { return quit_; }
    /// True once after the window's drawable size changed (the new size is in the out values).
    bool TakeResize(int& drawableWidth, int& drawableHeight);

private:
    static constexpr int64_t kFree = INT64_MIN;
    void Emit(InputEventType type, float x, float y, int finger);
    void EmitSimple(InputEventType type);
    int TouchSlot(int64_t fingerId) const;
    int FreeSlot() const;
    void SetPaused(bool paused);
    // Input lets go of every key, button and finger on focus loss and pause; the pump forgets them
    // too, so that their late up events are dropped and the next press counts.
    void ReleaseAll();

    Sink sink_;
    float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per window unit
    int drawableWidth_ = 1, drawableHeight_ = 1;
    bool mouseHeld_ = false;
    // SDL finger id in each finger slot, kFree when the slot is unused.
    std::array<int64_t, Input::kMaxTouches> touchIds_{};
    bool paused_ = false;
    bool quit_ = false;
    bool resized_ = false;
};

}  // namespace lh
