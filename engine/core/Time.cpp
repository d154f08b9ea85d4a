/*
 * Advances the current context's clock; scaled time uses the time scale in force when the frame
 * begins.
 */
#include "engine/core/Time.h"

namespace lh {

void Time::BeginFrame(float unscaledDelta) {
    TimeState& s = S();
    s.unscaledDeltaTime = unscaledDelta;
    s.deltaTime = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::Reset() { S() = TimeState{}; }

}  // namespace lh
