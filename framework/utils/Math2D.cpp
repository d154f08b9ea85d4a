#include "framework/utils/Math2D.h"

namespace lh {

bool Math2D::LineSegmentsIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, Vector2& intersection) {
    intersection = Vector2::Zero();
    const Vector2 r = p2 - p1;
    const Vector2 s = p4 - p3;
    const float d = r.x * s.y - r.y * s.x;
    if (d == 0.0f) return false;
    const Vector2 q = p3 - p1;
    // Written as "not inside" so that a NaN parameter is rejected as well.
    const float u = (r.y * q.x - r.x * q.y) / d;
    if (!(u >= 0.0f && u <= 1.0f)) return false;
    const float t = (q.x * s.y - q.y * s.x) / d;
    if (!(t >= 0.0f && t <= 1.0f)) return false;
    intersection = p1 + r * t;
    return true;
}

}  // namespace lh
