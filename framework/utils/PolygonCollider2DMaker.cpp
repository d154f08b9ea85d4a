/*
 * Derives collider outlines from a mesh flattened onto x and y. Triangle sides are counted, those
 * seen once are taken as the outline, and these are linked end to start into chains whose points
 * become paths. OnStart has to find the two components first. A missing mesh travels through the
 * stages as nullopt and leaves the collider as it was.
 */
#include "framework/utils/PolygonCollider2DMaker.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Mathf.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace lh {

void PolygonCollider2DMaker::OnStart() {
    filter = GetComponent<MeshFilter>();
    polyCollider = GetComponent<PolygonCollider2D>();
}

void PolygonCollider2DMaker::CreatePolygon2DColliderPoints() {
    ApplyPathsToPolygonCollider(BuildColliderPaths(BuildEdgesFromMesh()));
}

std::optional<PolygonCollider2DMaker::EdgeCounts> PolygonCollider2DMaker::BuildEdgesFromMesh() const {
    MeshFilter* f = filter.Get();
    Mesh* mesh = f ? f->SharedMesh() : nullptr;
    if (!mesh) return std::nullopt;
    const auto& vertices = mesh->Vertices();
    const auto& indices = mesh->Indices();
    EdgeCounts counts;
    // Maps an edge to its index in counts. The vector keeps edges in first-seen order, so the
    // paths do not depend on hash order.
    std::unordered_map<Edge2D, size_t, Edge2DHash> slot;
    auto count = [&](Vector2 p, Vector2 q) {
        const Edge2D e(p, q);
        auto [it, added] = slot.try_emplace(e, counts.size());
        if (added)
            counts.emplace_back(e, 1);
        else
            ++counts[it->second].second;
    };
    auto point = [&](uint32_t i) {
        const Vector3& v = vertices.at(i);
        return Vector2{v.x, v.y};
    };
    // The bound drops an incomplete last triangle: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector2 p = point(indices[i]), q = point(indices[i + 1]), r = point(indices[i + 2]);
        count(p, q);
        count(q, r);
        count(r, p);
    }
    return counts;
}

std::vector<Edge2D> PolygonCollider2DMaker::GetOuterEdges(const EdgeCounts& map) {
    std::vector<Edge2D> outer;
    for (const auto& [edge, n] : map)
        if (n == 1) outer.push_back(edge);
    return outer;
}

std::optional<PolygonCollider2DMaker::Paths> PolygonCollider2DMaker::BuildColliderPaths(
    const std::optional<EdgeCounts>& map) {
    if (!map) return std::nullopt;
    std::vector<Edge2D> outer = GetOuterEdges(*map);
    std::vector<std::vector<Edge2D>> chains;
    std::vector<Edge2D>* current = nullptr;
    // Each pass extends the current chain at either end. A pass without a match closes it, and the
    // next pass starts a new chain from the first edge left. The pointer into chains stays valid
    // because chains grows only while current is null.
    while (!outer.empty()) {
        if (!current) {
            chains.push_back({outer.front()});
            current = &chains.back();
            outer.erase(outer.begin());
        }
        bool matched = false;
        for (size_t i = 0; i < outer.size();) {
            const Edge2D e = outer[i];
            if (Edge2D::PointsEqual(e.b, current->front().a)) {
                current->insert(current->begin(), e);
            } else if (Edge2D::PointsEqual(e.a, current->back().b)) {
                current->push_back(e);
            } else {
                ++i;
                continue;
            }
            // i stays put, as the erase moves the next edge into this slot.
            outer.erase(outer.begin() + static_cast<std::ptrdiff_t>(i));
            matched = true;
        }
        if (!matched) current = nullptr;
    }
    Paths paths;
    for (const auto& chain : chains) {
        std::vector<Vector2> points;
        points.reserve(chain.size());
        // Start points are enough for a closed loop, where the last edge ends on the first point.
        for (const Edge2D& e : chain) points.push_back(e.a);
        paths.push_back(CoordinatesCleaned(points));
    }
    return paths;
}

bool PolygonCollider2DMaker::CoordinatesFormLine(Vector2 a, Vector2 b, Vector2 c) {
    // This is twice the signed area of the triangle, zero when the points are collinear: (0, 0),
    // (1, 0), (2, 0) gives 0, and moving the last to (2, 1) gives 1.
    return Mathf::Approximately(a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y), 0.0f);
}

std::vector<Vector2> PolygonCollider2DMaker::CoordinatesCleaned(const std::vector<Vector2>& coordinates) {
    std::vector<Vector2> kept;
    if (coordinates.empty()) return kept;
    kept.push_back(coordinates[0]);
    const size_t n = coordinates.size();
    for (size_t i = 1; i < n; ++i) {
        // The wrap tests the last point against the first. For (0, 0), (1, 0), (2, 0), (2, 2) only
        // (1, 0) is dropped; comparing with the last kept point lets a longer straight run
        // collapse too.
        const Vector2 next = coordinates[(i + 1) % n];
        if (!CoordinatesFormLine(kept.back(), coordinates[i], next)) kept.push_back(coordinates[i]);
    }
    return kept;
}

void PolygonCollider2DMaker::ApplyPathsToPolygonCollider(const std::optional<Paths>& paths) {
    PolygonCollider2D* collider = polyCollider.Get();
    if (!paths || !collider) return;
    collider->SetPaths(*paths);
}

}  // namespace lh
