#pragma once
// A 2D polygon collider: a list of closed paths (outlines), each a list of points in the
// entity's local plane. Data only.
#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace lh {

class PolygonCollider2D : public Collider2D {
public:
    int PathCount() const { return static_cast<int>(paths_.size()); }
    /// Grows with empty paths or drops the last ones; a negative count is refused with an error.
    void SetPathCount(int count);
    /// The points of path `index`; an index out of range logs an error and gives an empty path.
    std::span<const Vector2> GetPath(int index) const;
    /// Replaces path `index`; an index out of range logs an error and changes nothing.
    void SetPath(int index, std::span<const Vector2> points);
    /// Points over all paths.
    int TotalPointCount() const;
    const std::vector<std::vector<Vector2>>& Paths() const { return paths_; }
    void SetPaths(std::vector<std::vector<Vector2>> paths) { paths_ = std::move(paths); }

private:
    std::vector<std::vector<Vector2>> paths_;
};

}  // namespace lh
