/*
 * Draws arrows, curves, boxes, box casts and points through the gizmo calls of DebugLines, passing
 * neither colour nor duration with them. Segments go through Line and points become spheres.
 * Compound shapes reduce to simpler ones: a spherical arrow is a computed path, a curved line and
 * two heads, and a swept box is two boxes plus the lines joining their corners.
 */
#include "framework/devtools/GizmosDrawer.h"

#include "engine/core/Log.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/Transform.h"
#include "framework/devtools/SphericalHelper.h"

namespace lh {

namespace {
void Line(const Vector3& a, const Vector3& b) { DebugLines::DrawGizmoLine(a, b); }
}  // namespace

void GizmosDrawer::DrawArrow(const Vector3& pos, const Vector3& direction, float arrowHeadLength,
                             float arrowHeadAngle) {
    Line(pos, pos + direction);
    DrawArrowHeadUtil(pos + direction, direction, arrowHeadLength, arrowHeadAngle);
}

void GizmosDrawer::DrawArrowHeadUtil(const Vector3& position, const Vector3& direction, float arrowHeadLength,
                                     float arrowHeadAngle) {
    Quaternion look = Quaternion::LookRotation(direction, Vector3::Up());
    // The yaws of 180 plus and minus the angle point both barbs backwards, 200 and 160 degrees for
    // an angle of 20. The opposite pitches of 50 degrees tilt them out of the head's local x-z
    // plane, where DebugDrawer keeps its barbs.
    Vector3 right = look * Quaternion::Euler(50.0f, 180.0f + arrowHeadAngle, 0.0f) * Vector3::Forward();
    Vector3 left = look * Quaternion::Euler(-50.0f, 180.0f - arrowHeadAngle, 0.0f) * Vector3::Forward();
    Line(position, position + right * arrowHeadLength);
    Line(position, position + left * arrowHeadLength);
}

void GizmosDrawer::DrawCurvedLine(std::span<const Vector3> points) {
    if (points.empty()) {
        Log::Error("GizmosDrawer.DrawCurvedLine: the point list is empty");
        return;
    }
    // Each pass joins a point to the one before it, so a single point passes the check above and
    // draws nothing.
    for (size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i]);
}

void GizmosDrawer::DrawSphericalDoubleSideArrow(const Vector3& point1, const Vector3& point2,
                                                float resolution, float arrowHeadLength,
                                                float arrowHeadAngle) {
    std::vector<Vector3> path = SphericalHelper::CalculatePath(point1, point2, resolution);
    // Both heads need a neighbouring point to take their direction from, so a path of one point or
    // none is rejected before anything is drawn.
    if (path.size() < 2) {
        Log::Error("GizmosDrawer.DrawSphericalDoubleSideArrow: the two points must differ");
        return;
    }
    DrawCurvedLine(path);
    size_t last = path.size() - 1;
    // End point minus inner neighbour aims each head outwards: for a path running from x = 0 to x
    // = 1, the first head points towards negative x.
    DrawArrowHeadUtil(path[0], path[0] - path[1], arrowHeadLength, arrowHeadAngle);
    DrawArrowHeadUtil(path[last], path[last] - path[last - 1], arrowHeadLength, arrowHeadAngle);
}

void GizmosDrawer::DrawSphericalDoubleSideArrow(const Transform& point1, const Transform& point2,
                                                float resolution, float arrowHeadLength,
                                                float arrowHeadAngle) {
    DrawSphericalDoubleSideArrow(point1.Position(), point2.Position(), resolution, arrowHeadLength,
                                 arrowHeadAngle);
}

void GizmosDrawer::DrawBox(const Vector3& origin, const Vector3& halfExtents, const Quaternion& orientation) {
    DrawBox(Box(origin, halfExtents, orientation));
}

void GizmosDrawer::DrawBox(const Box& box) {
    // Four edges circle the front face, four circle the back, and the last four join matching
    // corners, so each of the 12 edges is drawn once.
    Line(box.FrontTopLeft(), box.FrontTopRight());
    Line(box.FrontTopRight(), box.FrontBottomRight());
    Line(box.FrontBottomRight(), box.FrontBottomLeft());
    Line(box.FrontBottomLeft(), box.FrontTopLeft());
    Line(box.BackTopLeft(), box.BackTopRight());
    Line(box.BackTopRight(), box.BackBottomRight());
    Line(box.BackBottomRight(), box.BackBottomLeft());
    Line(box.BackBottomLeft(), box.BackTopLeft());
    Line(box.FrontTopLeft(), box.BackTopLeft());
    Line(box.FrontTopRight(), box.BackTopRight());
    Line(box.FrontBottomRight(), box.BackBottomRight());
    Line(box.FrontBottomLeft(), box.BackBottomLeft());
}

void GizmosDrawer::DrawBoxCastOnHit(const Vector3& origin, const Vector3& halfExtents,
                                    const Quaternion& orientation, const Vector3& direction,
                                    float hitInfoDistance) {
    // The hit distance is how far the box centre travelled, so the result is the box's position at
    // the hit and not the contact point on its surface.
    DrawBox(CastCenterOnCollision(origin, direction, hitInfoDistance), halfExtents, orientation);
}

void GizmosDrawer::DrawBoxCastBox(const Vector3& origin, const Vector3& halfExtents,
                                  const Quaternion& orientation, const Vector3& direction, float distance) {
    // direction supplies only a heading, and distance alone sets the length: (0, 3, 0) with
    // distance 2 puts the end box 2 units up, not 6.
    Vector3 d = direction.Normalized();
    Box a(origin, halfExtents, orientation);
    // Both boxes share extents and orientation because a cast slides the box without turning it;
    // the connectors between matching corners are therefore parallel.
    Box b(origin + d * distance, halfExtents, orientation);
    Line(a.BackBottomLeft(), b.BackBottomLeft());
    Line(a.BackBottomRight(), b.BackBottomRight());
    Line(a.BackTopLeft(), b.BackTopLeft());
    Line(a.BackTopRight(), b.BackTopRight());
    Line(a.FrontTopLeft(), b.FrontTopLeft());
    Line(a.FrontTopRight(), b.FrontTopRight());
    Line(a.FrontBottomLeft(), b.FrontBottomLeft());
    Line(a.FrontBottomRight(), b.FrontBottomRight());
    DrawBox(a);
    DrawBox(b);
}

void GizmosDrawer::DrawPoints(std::span<const Vector3> points, float radius) {
    for (const Vector3& p : points) DebugLines::DrawGizmoSphere(p, radius);
}

void GizmosDrawer::DrawPoints(std::span<const Vector2> points, float radius) {
    // Two-dimensional points are placed on the z = 0 plane, so (3, 4) is drawn at (3, 4, 0).
    for (const Vector2& p : points) DebugLines::DrawGizmoSphere(Vector3(p.x, p.y, 0.0f), radius);
}

void GizmosDrawer::DrawText(const Vector3&, std::string_view, int) {}
void GizmosDrawer::DrawText(const Vector3&, std::string_view, int, const Color&) {}

}  // namespace lh
