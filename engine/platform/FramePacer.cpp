/*
 * Keeps frames on a grid of evenly spaced deadlines and measures the clamped time between frame
 * starts; the two calculations share no state.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace lh {

double FramePacer::WaitAfterFrame(double now, int targetFps) {
    if (targetFps <= 0) {
        started_ = false;
        return 0;
    }
    const double period = 1.0 / targetFps;
    if (!started_) {
        started_ = true;
        deadline_ = now + period;
    } else {
        deadline_ += period;
        // At 50 fps, a deadline of 1.00 survives an end at 1.01 but becomes 1.05 if the frame ends
        // then.
        if (now > deadline_ + period) deadline_ = now;  // too late to catch up: restart the grid
    }
    return std::max(0.0, deadline_ - now);
}

float FramePacer::BeginFrame(double now) {
    double dt = haveLast_ ? now - last_ : 0.0;
    haveLast_ = true;
    last_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, kMaxDelta));
}

}  // namespace lh
