#pragma once
#include <cstdint>

#include "engine/core/ContextPart.h"

namespace lh {

/// The clock of one engine context.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

/// The frame clock of the current engine context. The engine advances it once per frame and
/// once per fixed step; every reader sees the values of the frame (or step) in progress. All
/// values are in seconds.
class Time {
public:
    /// Scaled seconds since the previous frame; inside a physics step, the fixed step.
    static float DeltaTime() {
        const TimeState& s = S();
        return s.inFixedStep ? s.fixedDeltaTime * s.timeScale : s.deltaTime;
    }
    static float UnscaledDeltaTime() {
        const TimeState& s = S();
        return s.inFixedStep ? s.fixedDeltaTime : s.unscaledDeltaTime;
    }
    /// 1 is real time, 0 stops scaled time (and physics steps).
    static float TimeScale() { return S().timeScale; }
    static void SetTimeScale(float scale) { S().timeScale = scale < 0.0f ? 0.0f : scale; }
    /// The physics step, usually 1/60 s.
    static float FixedDeltaTime() { return S().fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { S().fixedDeltaTime = step; }
    /// Scaled seconds since start-up, as of the start of this frame.
    static double SinceStart() { return S().time; }
    static double UnscaledSinceStart() { return S().unscaledTime; }
    /// Frames begun since start-up; the first frame is frame 1.
    static int64_t FrameCount() { return S().frameCount; }
    static bool InFixedStep() { return S().inFixedStep; }

    /// Engine side: begin a frame after `unscaledDelta` seconds of real (or fixed) time.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool inStep) { S().inFixedStep = inStep; }
    /// Back to the state of a fresh context (tests).
    static void Reset();

private:
    static TimeState& S() { return ContextPart<TimeState>::Get(); }
};

}  // namespace lh
