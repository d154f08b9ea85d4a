/*
 * Equality accepts the end points in either order and the hash combines them with XOR, so a
 * reversed edge compares equal and hashes alike.
 */
#include "framework/utils/Edge2D.h"

#include <functional>
#include <sstream>

namespace lh {

namespace {

std::size_t HashPoint(Vector2 p) {
    // +0.0f folds -0 into 0 so that equal points hash alike.
    const std::size_t hx = std::hash<float>{}(p.x + 0.0f);
    const std::size_t hy = std::hash<float>{}(p.y + 0.0f);
    // The shift makes the mix depend on order, so (1, 2) and (2, 1) generally hash apart.
    return hx ^ (hy << 2);
}

}  // namespace

bool Edge2D::PointsEqual(Vector2 p, Vector2 q) {
    const float dx = p.x - q.x, dy = p.y - q.y;
    // Comparing the squared distance saves a square root.
    return dx * dx + dy * dy < 9.9999994e-11f;
}

bool Edge2D::operator==(const Edge2D& o) const {
    return (PointsEqual(a, o.a) && PointsEqual(b, o.b)) || (PointsEqual(a, o.b) && PointsEqual(b, o.a));
}

std::size_t Edge2D::Hash() const { return HashPoint(a) ^ HashPoint(b); }

std::string Edge2D::ToString() const {
    std::ostringstream s;
    s << "[" << a.x << "," << a.y << "->" << b.x << "," << b.y << "]";
    return s.str();
}

}  // namespace lh
