/*
 * Stores and edits the outlines of a 2D polygon, checking a count or index before it touches the
 * list. The list is sized first and then filled by index, since setting a path never adds one.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <string>

#include "engine/core/Log.h"

namespace lh {

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0) {
        Log::Error("PolygonCollider2D path count must not be negative, not " + std::to_string(count), this);
        return;
    }
    paths_.resize(static_cast<size_t>(count));
}

std::span<const Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= PathCount()) {
        Log::Error("PolygonCollider2D has no path " + std::to_string(index) + " (it has " +
                       std::to_string(PathCount()) + ")",
                   this);
        return {};
    }
    // The span views the stored vector and owns nothing, so it must not be used after the paths
    // are resized or replaced.
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
    if (index < 0 || index >= PathCount()) {
        Log::Error("PolygonCollider2D has no path " + std::to_string(index) + " to set (it has " +
                       std::to_string(PathCount()) + ")",
                   this);
        return;
    }
    paths_[static_cast<size_t>(index)].assign(points.begin(), points.end());
}

int PolygonCollider2D::TotalPointCount() const {
    // Paths of 4 and 3 points give 7; an empty path adds nothing.
    size_t n = 0;
    for (const auto& p : paths_) n += p.size();
    return static_cast<int>(n);
}

}  // namespace lh
