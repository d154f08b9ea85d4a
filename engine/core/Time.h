#pragma once
#include <cstdint>

namespace lh {

/// The frame clock. The engine advances it once per frame and once per fixed step; every
/// reader sees the values of the frame (or step) in progress. All values are in seconds.
class Time {
public:
    /// Scaled seconds since the previous frame; inside a physics step, the fixed step.
    static float DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ * timeScale_ : deltaTime_; }
    static float UnscaledDeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : unscaledDeltaTime_; }
    /// 1 is real time, 0 stops scaled time (and physics steps).
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    /// The physics step, usually 1/60 s.
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step; }
    /// Scaled seconds since start-up, as of the start of this frame.
    static double SinceStart() { return time_; }
    static double UnscaledSinceStart() { return unscaledTime_; }
    /// Frames begun since start-up; the first frame is frame 1.
    static int64_t FrameCount() { return frameCount_; }
    static bool InFixedStep() { return inFixedStep_; }

    /// Engine side: begin a frame after `unscaledDelta` seconds of real (or fixed) time.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool inStep) { inFixedStep_ = inStep; }
    /// Back to the state of a fresh process (tests, engine start-up).
    static void Reset();

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float timeScale_ = 1.0f;
    static inline float fixedDeltaTime_ = 1.0f / 60.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace lh
