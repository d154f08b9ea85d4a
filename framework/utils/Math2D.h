#pragma once
// Math2D: plane geometry helpers.
#include "engine/core/Vector2.h"

namespace lh {

class Math2D {
public:
    Math2D() = delete;

    /// Whether segment p1–p2 meets segment p3–p4. On true, `intersection` is the meeting
    /// point; on false it is (0, 0). End points count (both segment parameters are tested
    /// inclusively). Parallel and collinear segments, and segments with NaN coordinates, give
    /// false.
    static bool LineSegmentsIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4,
                                         Vector2& intersection);
};

}  // namespace lh
