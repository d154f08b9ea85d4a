#pragma once
// Paces the windowed loop to Application::TargetFrameRate() and measures frame deltas. Time is
// passed in (seconds on any steady clock), so the pacing rule is tested without waiting.
//
// Frames are kept on a grid of 1/target seconds, so that small waits that overshoot do not make
// the rate drift low; a frame that runs more than one period late restarts the grid at that
// moment instead of rushing the next frames to catch up.
namespace lh {

class FramePacer {
public:
    /// The longest frame delta reported, seconds: after a stall (a breakpoint, a dragged window)
    /// the game takes one long step instead of jumping far ahead.
    static constexpr double kMaxDelta = 0.25;

    /// Seconds to wait before starting the next frame when this frame ended at `now`, for a target
    /// of `targetFps` frames per second (0 or less: as fast as possible, always 0).
    double WaitAfterFrame(double now, int targetFps);
    /// Seconds since the previous call (0 on the first), at most kMaxDelta and never negative.
    float BeginFrame(double now);

private:
    bool started_ = false;
    double deadline_ = 0;
    bool haveLast_ = false;
    double last_ = 0;
};

}  // namespace lh
