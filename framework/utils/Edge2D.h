#pragma once
// Edge2D: an undirected edge between two points of a plane. Two edges are equal when their
// end points match in either order, points matching within a squared distance of 1e-10.
// The hash is hash(a) XOR hash(b), so it does not depend on the order either; it hashes the
// exact coordinates, so points that are equal only within the tolerance may hash apart.
#include <cstddef>
#include <string>

#include "engine/core/Vector2.h"

namespace lh {

struct Edge2D {
    Vector2 a;
    Vector2 b;

    Edge2D() = default;
    Edge2D(Vector2 a_, Vector2 b_) : a(a_), b(b_) {}

    /// Whether two points count as the same corner.
    static bool PointsEqual(Vector2 p, Vector2 q);
    bool operator==(const Edge2D& o) const;
    std::size_t Hash() const;
    /// "[" a.x "," a.y "->" b.x "," b.y "]".
    std::string ToString() const;
};

struct Edge2DHash {
    std::size_t operator()(const Edge2D& e) const { return e.Hash(); }
};

}  // namespace lh
