#pragma once
// The path of a position shake: `swings` segments between random offsets, starting and
// ending at offset zero. Waypoint i (0 < i < swings) points alternately along and against a
// base direction, each tilted by up to `randomness` degrees; its length per axis is the
// strength (shrinking linearly towards the end with fade-out). The path is a pure function
// of (progress, seed), so a shake can be placed at any time, forwards or backwards.
#include <cstdint>

#include "engine/core/Vector3.h"

namespace lh::detail {

struct ShakePath {
    Vector3 strength;
    int swings = 2;
    float randomness = 90;
    uint32_t seed = 0;
    bool fadeOut = true;

    /// Offset at progress t in [0, 1] (clamped).
    Vector3 OffsetAt(float t) const;
    /// Offset of waypoint i (zero for i <= 0 and i >= swings).
    Vector3 Waypoint(int i) const;
};

}  // namespace lh::detail
