#pragma once
// PolygonCollider2DMaker: writes the outline of a flat mesh (its x and y) into the 2D polygon
// collider on the same entity: one closed path per outline, holes included, with points that
// lie on a straight line between their neighbours dropped.
//
//   maker->CreatePolygon2DColliderPoints();   // after the mesh changed
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/utils/Edge2D.h"

namespace lh {

class MeshFilter;
class PolygonCollider2D;

class PolygonCollider2DMaker : public Component {
public:
    /// Edge → how many triangles use it, in first-seen order.
    using EdgeCounts = std::vector<std::pair<Edge2D, int>>;
    using Paths = std::vector<std::vector<Vector2>>;

    Ref<MeshFilter> filter;
    Ref<PolygonCollider2D> polyCollider;

    /// ApplyPathsToPolygonCollider(BuildColliderPaths(BuildEdgesFromMesh())).
    void CreatePolygon2DColliderPoints();
    /// Every triangle edge of the filter's shared mesh, counted; none without a mesh.
    std::optional<EdgeCounts> BuildEdgesFromMesh() const;
    /// The edges used by exactly one triangle, in the map's order.
    static std::vector<Edge2D> GetOuterEdges(const EdgeCounts& map);
    /// Outer edges chained into closed paths; none for no map.
    static std::optional<Paths> BuildColliderPaths(const std::optional<EdgeCounts>& map);
    static bool CoordinatesFormLine(Vector2 a, Vector2 b, Vector2 c);
    /// Keeps the first point, and each later one unless it lies on the line between the last
    /// kept point and its successor (wrapping). An empty list gives an empty result.
    static std::vector<Vector2> CoordinatesCleaned(const std::vector<Vector2>& coordinates);
    /// Nothing for none; else the collider gets exactly these paths.
    void ApplyPathsToPolygonCollider(const std::optional<Paths>& paths);

protected:
    void OnStart() override;
};

}  // namespace lh
