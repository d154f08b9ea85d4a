/*
 * Computes the signed distances and fill colours that Sprite::Paint samples for each pixel.
 * Distance first turns the point into the shape's own axes, then applies the formula for its type;
 * a segment skips that step because its end points already place it. Degenerate ellipses and
 * triangles report a huge distance, so they paint nothing.
 */
#include "engine/ui/SpriteShape.h"

#include <algorithm>
#include <cmath>

namespace lh {

namespace {

// Turns the point backwards instead of turning the shape forwards: at 90 degrees, an offset of (0,
// 1) becomes (1, 0).
Vector2 ToLocal(Vector2 p, Vector2 centre, float degrees) {
    Vector2 d = p - centre;
    float a = -degrees * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// Measures to a box shrunk by the radius, then subtracts the radius. With half (10, 5), radius 2
// and q (12, 0), d is (4, -3) and the result is 4 - 2 = 2.
float RoundedBox(Vector2 q, Vector2 half, float radius) {
    radius = std::min({radius, half.x, half.y});
    radius = std::max(radius, 0.0f);
    Vector2 b{half.x - radius, half.y - radius};
    Vector2 d{std::fabs(q.x) - b.x, std::fabs(q.y) - b.y};
    Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

// Scaled to the shorter radius: exact for circles, close enough at the outline for ellipses.
float EllipseDistance(Vector2 q, Vector2 half) {
    if (half.x <= 0 || half.y <= 0) return 1e9f;
    Vector2 n{q.x / half.x, q.y / half.y};
    return (n.Magnitude() - 1.0f) * std::min(half.x, half.y);
}

float TriangleDistance(Vector2 q, Vector2 half) {
    const Vector2 v[3] = {{-half.x, -half.y}, {half.x, -half.y}, {0, half.y}};
    float d = -1e9f;
    for (int i = 0; i < 3; ++i) {
        Vector2 a = v[i], b = v[(i + 1) % 3];
        Vector2 e = b - a;
        float len = e.Magnitude();
        if (len <= 0) return 1e9f;
        // Counter-clockwise corners: the outward normal is the edge turned clockwise.
        Vector2 n{e.y / len, -e.x / len};
        // The largest of the three edge distances is negative only when the point is inside all
        // edges.
        d = std::max(d, Vector2::Dot(q - a, n));
    }
    return d;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b, float width) {
    Vector2 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // Clamping to the end points makes the round caps; coinciding ends leave a dot.
    float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return Vector2::Distance(p, a + ab * t) - width * 0.5f;
}

}  // namespace

float SpriteShape::Distance(Vector2 p) const {
    Vector2 half = size * 0.5f;
    switch (type) {
        case SpriteShapeType::Rect:
            return RoundedBox(ToLocal(p, center, rotation), half, cornerRadius);
        case SpriteShapeType::Ellipse:
            return EllipseDistance(ToLocal(p, center, rotation), half);
        case SpriteShapeType::Ring: {
            float e = EllipseDistance(ToLocal(p, center, rotation), half);
            // Keeps the ellipse minus its inner part. With thickness 5, e = -3 gives -2 (in the
            // band) and e = -8 gives 3 (in the hole).
            return std::max(e, -(e + thickness));
        }
        case SpriteShapeType::Triangle:
            return TriangleDistance(ToLocal(p, center, rotation), half);
        case SpriteShapeType::Segment:
            return SegmentDistance(p, from, to, thickness);
    }
    return 1e9f;
}

}  // namespace lh

namespace lh {

Color SpriteShape::ColorAt(Vector2 p) const {
    if (!gradient) return color;
    float t = 0.5f;
    if (type == SpriteShapeType::Segment) {
        const Vector2 d = to - from;
        const float len2 = d.x * d.x + d.y * d.y;
        if (len2 > 0) t = ((p.x - from.x) * d.x + (p.y - from.y) * d.y) / len2;
    } else {
        // Project onto the direction; the box's extent along it maps to 0..1.
        const float a = gradientAngle * Mathf::Deg2Rad;
        const Vector2 dir{std::cos(a), std::sin(a)};
        // Half the box's extent along dir. For a 100 x 40 box at 90 degrees it is 20, so the
        // bottom edge gets 0.5 - 20 / 40 = 0.
        const float extent = std::abs(dir.x) * size.x * 0.5f + std::abs(dir.y) * size.y * 0.5f;
        if (extent > 0) t = 0.5f + ((p.x - center.x) * dir.x + (p.y - center.y) * dir.y) / (2.0f * extent);
    }
    t = Mathf::Clamp01(t);
    return {color.r + (gradientColor.r - color.r) * t, color.g + (gradientColor.g - color.g) * t,
            color.b + (gradientColor.b - color.b) * t, color.a + (gradientColor.a - color.a) * t};
}

}  // namespace lh
