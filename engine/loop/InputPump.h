#pragma once
// Phase 1 of the frame: feeds raw input for the frame from the platform's queue and from an
// input script, turns focus and pause events into application notifications, records the
// session when asked (each frame's length and screen size too), and steps haptic patterns.
//
// Replaying a recording headless: the screen takes the recorded size in the frame the recording
// names, before that frame's events, and the loop steps each frame by NextFrameDelta().
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/EngineSystem.h"

namespace lh {

class Engine;

class InputPump : public EngineSystem {
public:
    explicit InputPump(Engine& engine) : engine_(engine) { queued_.reserve(64); }

    /// Events of an input script are applied in the frame they name. Not owned.
    void SetScript(ScriptedInputSource* script) { script_ = script; }
    /// Every applied event is also written here. Not owned.
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    /// The recorded length of the frame about to run (Time::FrameCount() + 1), or `fallback` when
    /// there is no script or it has no frame line for that frame.
    float NextFrameDelta(float fallback) const;
    /// The platform backend queues the events it read for this frame (window coordinates).
    void Queue(const InputEvent& event) { queued_.push_back(event); }

    void BeginFrame() override;
    void EndFrame() override;
    void Shutdown() override;

private:
    void Deliver(InputEvent event);

    Engine& engine_;
    ScriptedInputSource* script_ = nullptr;
    InputRecorder* recorder_ = nullptr;
    std::vector<InputEvent> queued_;
};

}  // namespace lh
