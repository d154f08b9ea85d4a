#pragma once
// A subsystem that takes part in the frame. The engine calls the phases of every system
// in registration order, at the points of the frame given here.
namespace lh {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Phase 1: after platform events have been read (input, UI pointer events).
    virtual void BeginFrame() {}
    /// Phase 2, once per fixed step after the components' OnPhysicsStep: `dt` is the step.
    virtual void FixedStep(float /*dt*/) {}
    /// After the frame's fixed steps: `alpha` (0..1) is how far the frame's time lies between
    /// the last step and the next, for interpolating what is drawn.
    virtual void AfterFixedSteps(float /*alpha*/) {}
    /// Phase 5, after OnFrame and routines: normal-phase tweens, particles, audio.
    virtual void Update(float /*scaledDelta*/, float /*unscaledDelta*/) {}
    /// Phase 6, after OnLateFrame: late-phase tweens, camera-dependent work.
    virtual void LateUpdate(float /*scaledDelta*/, float /*unscaledDelta*/) {}
    /// Phase 7.
    virtual void Render() {}
    /// Phase 8, after deferred destruction: flushes and end-of-frame checks.
    virtual void EndFrame() {}
    /// The application lost or regained focus, or was paused or resumed.
    virtual void FocusChanged(bool /*focused*/) {}
    virtual void PauseChanged(bool /*paused*/) {}
    /// The engine is shutting down (flush what must survive).
    virtual void Shutdown() {}
};

}  // namespace lh
