#pragma once
// How long one recorded frame lasted and the screen size it ran at, so that a session recorded in
// a window (whose frames vary in length and whose window may be resized) replays the same way
// headless.
#include <cstdint>

namespace lh {

struct FrameTiming {
    /// Counted like Time::FrameCount() (the first frame is 1).
    int64_t frame = 0;
    /// Unscaled seconds the frame lasted (>= 0).
    float delta = 0;
    /// Screen pixels in force from this frame on; 0 when the size did not change.
    int width = 0;
    int height = 0;

    bool operator==(const FrameTiming&) const = default;
};

}  // namespace lh
