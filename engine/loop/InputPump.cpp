/*
 * Feeds one frame's input through a single path: events the platform queued first, then those of
 * an optional script, each handed to Deliver, which stamps it, records it, tells the engine about
 * focus and pause changes and applies it to Input. The recorder gets the frame's own line before
 * that frame's events. Recording errors are only logged, so the loop goes on.
 */
#include "engine/loop/InputPump.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"

namespace lh {

void InputPump::BeginFrame() {
    Input::BeginFrame();
    const int64_t frame = Time::FrameCount();
    if (script_ && engine_.Config().headless) {
        // Before the events: their window positions convert with the screen height in force.
        if (const FrameTiming* t = script_->TimingOf(frame); t && t->width > 0 && t->height > 0)
            Screen::SetSize(t->width, t->height);
    }
    // Comes after any scripted resize above, so the line holds the size this frame really runs
    // with.
    if (recorder_)
        recorder_->RecordFrame({frame, Time::UnscaledDeltaTime(), Screen::Width(), Screen::Height()});
    for (const InputEvent& e : queued_) Deliver(e);
    queued_.clear();
    if (script_) {
        // TakeUpTo also hands out events of frames before this one (frame 0 included).
        for (const InputEvent& e : script_->TakeUpTo(Time::FrameCount())) Deliver(e);
    }
    Haptics::Update();
}

float InputPump::NextFrameDelta(float fallback) const {
    if (!script_) return fallback;
    // With the counter at 41, this reads the line for frame 42.
    const FrameTiming* t = script_->TimingOf(Time::FrameCount() + 1);
    return t ? t->delta : fallback;
}

// Works on a copy, so the new frame number leaves the source event alone: one scripted for frame 0
// but taken in frame 1 is recorded as frame 1.
void InputPump::Deliver(InputEvent event) {
    event.frame = Time::FrameCount();
    if (recorder_) recorder_->Record(event);
    switch (event.type) {
        case InputEventType::FocusLost:
            engine_.NotifyFocus(false);
            break;
        case InputEventType::FocusGained:
            engine_.NotifyFocus(true);
            break;
        case InputEventType::Pause:
            engine_.NotifyPause(true);
            break;
        case InputEventType::Resume:
            engine_.NotifyPause(false);
            break;
        default:
            break;
    }
    // Input releases held keys and fingers on focus loss and pause.
    Input::Apply(event);
}

void InputPump::EndFrame() {
    if (!recorder_) return;
    if (auto r = recorder_->Flush(); !r.IsOk()) Log::Error("Input recording: " + r.Error());
}

void InputPump::Shutdown() {
    if (!recorder_) return;
    if (auto r = recorder_->Close(); !r.IsOk()) Log::Error("Input recording: " + r.Error());
}

}  // namespace lh
