/*
 * Turns arrows, curves, boxes and box casts into DebugLines calls, keeping no state between calls.
 * Larger shapes are built from smaller ones: the spherical arrow computes a path, draws it as a
 * curved line and puts a head on each end, while the cast helpers place a Box along the cast and
 * hand it to DrawBox. Box stores its corners relative to its centre, so moving it and turning it
 * are independent.
 */
#include "framework/devtools/DebugDrawer.h"

#include "engine/core/Log.h"
#include "engine/render/DebugLines.h"
#include "engine/scene/Transform.h"
#include "framework/devtools/SphericalHelper.h"

namespace lh {

// Only the front corners are stored; each back corner is the negation of the diagonally opposite
// front one. With half extents (1, 2, 3) the front top left is (-1, 2, -3), so the back bottom
// right comes out as (1, -2, 3).
DebugDrawer::Box::Box(const Vector3& o, const Vector3& h)
    : localFrontTopLeft(-h.x, h.y, -h.z),
      localFrontTopRight(h.x, h.y, -h.z),
      localFrontBottomLeft(-h.x, -h.y, -h.z),
      localFrontBottomRight(h.x, -h.y, -h.z),
      origin(o) {}

DebugDrawer::Box::Box(const Vector3& o, const Vector3& h, const Quaternion& orientation) : Box(o, h) {
    Rotate(orientation);
}

// The corners are offsets from the centre, so the pivot is zero and origin stays put. Back corners
// are derived by negation and therefore turn along without being touched here.
void DebugDrawer::Box::Rotate(const Quaternion& orientation) {
    const Vector3 zero = Vector3::Zero();
    localFrontTopLeft = RotatePointAroundPivot(localFrontTopLeft, zero, orientation);
    localFrontTopRight = RotatePointAroundPivot(localFrontTopRight, zero, orientation);
    localFrontBottomLeft = RotatePointAroundPivot(localFrontBottomLeft, zero, orientation);
    localFrontBottomRight = RotatePointAroundPivot(localFrontBottomRight, zero, orientation);
}

void DebugDrawer::DrawArrow(const Vector3& pos, const Vector3& direction, const Color& color,
                            float arrowHeadLength, float arrowHeadAngle) {
    DebugLines::DrawRay(pos, direction, color);
    DrawArrowHeadUtil(pos + direction, direction, color, arrowHeadLength, arrowHeadAngle);
}

void DebugDrawer::DrawArrowHeadUtil(const Vector3& position, const Vector3& direction, const Color& color,
                                    float arrowHeadLength, float arrowHeadAngle) {
    Quaternion look = Quaternion::LookRotation(direction, Vector3::Up());
    // Adding the angle to 180 or taking it away points the barbs backwards: the default 20 gives
    // yaws of 200 and 160 degrees. The product applies that local turn first and look second,
    // which carries it into world space.
    Vector3 right = look * Quaternion::Euler(0.0f, 180.0f + arrowHeadAngle, 0.0f) * Vector3::Forward();
    Vector3 left = look * Quaternion::Euler(0.0f, 180.0f - arrowHeadAngle, 0.0f) * Vector3::Forward();
    DebugLines::DrawRay(position, right * arrowHeadLength, color);
    DebugLines::DrawRay(position, left * arrowHeadLength, color);
}

void DebugDrawer::DrawCurvedLine(std::span<const Vector3> points, float time) {
    if (points.empty()) {
        Log::Error("DebugDrawer.DrawCurvedLine: the point list is empty");
        return;
    }
    // Starting at 1 gives every segment a predecessor, so n points make n - 1 segments.
    for (size_t i = 1; i < points.size(); ++i)
        DebugLines::DrawLine(points[i - 1], points[i], Color::Red(), time, false);
}

void DebugDrawer::DrawSphericalDoubleSideArrow(const Vector3& point1, const Vector3& point2,
                                               const Color& color, float time, float resolution,
                                               float arrowHeadLength, float arrowHeadAngle) {
    std::vector<Vector3> path = SphericalHelper::CalculatePath(point1, point2, resolution);
    // Each head takes its direction from two neighbouring path points, so with a shorter path the
    // indices 1 and last - 1 would be out of range.
    if (path.size() < 2) {
        Log::Error("DebugDrawer.DrawSphericalDoubleSideArrow: the two points must differ");
        return;
    }
    DrawCurvedLine(path, time);
    size_t last = path.size() - 1;
    // Subtracting the inner neighbour from the end point aims the head away from the curve; with 5
    // points the second head uses path[4] - path[3].
    DrawArrowHeadUtil(path[0], path[0] - path[1], color, arrowHeadLength, arrowHeadAngle);
    DrawArrowHeadUtil(path[last], path[last] - path[last - 1], color, arrowHeadLength, arrowHeadAngle);
}

void DebugDrawer::DrawSphericalDoubleSideArrow(const Transform& point1, const Transform& point2,
                                               const Color& color, float resolution, float arrowHeadLength,
                                               float arrowHeadAngle) {
    // This overload has no time parameter, so the curve's one second is passed here.
    DrawSphericalDoubleSideArrow(point1.Position(), point2.Position(), color, 1.0f, resolution,
                                 arrowHeadLength, arrowHeadAngle);
}

void DebugDrawer::DrawBox(const Vector3& origin, const Vector3& halfExtents, const Quaternion& orientation,
                          const Color& color) {
    DrawBox(Box(origin, halfExtents, orientation), color);
}

void DebugDrawer::DrawBox(const Box& box, const Color& color) {
    auto line = [&color](const Vector3& a, const Vector3& b) { DebugLines::DrawLine(a, b, color); };
    line(box.FrontTopLeft(), box.FrontTopRight());
    line(box.FrontTopRight(), box.FrontBottomRight());
    line(box.FrontBottomRight(), box.FrontBottomLeft());
    line(box.FrontBottomLeft(), box.FrontTopLeft());
    line(box.BackTopLeft(), box.BackTopRight());
    line(box.BackTopRight(), box.BackBottomRight());
    line(box.BackBottomRight(), box.BackBottomLeft());
    line(box.BackBottomLeft(), box.BackTopLeft());
    line(box.FrontTopLeft(), box.BackTopLeft());
    line(box.FrontTopRight(), box.BackTopRight());
    line(box.FrontBottomRight(), box.BackBottomRight());
    line(box.FrontBottomLeft(), box.BackBottomLeft());
}

void DebugDrawer::DrawBoxCastOnHit(const Vector3& origin, const Vector3& halfExtents,
                                   const Quaternion& orientation, const Vector3& direction,
                                   float hitInfoDistance, const Color& color) {
    DrawBox(CastCenterOnCollision(origin, direction, hitInfoDistance), halfExtents, orientation, color);
}

void DebugDrawer::DrawBoxCastBox(const Vector3& origin, const Vector3& halfExtents,
                                 const Quaternion& orientation, const Vector3& direction, float distance,
                                 const Color& color) {
    // Normalizing makes distance a world length whatever the size of direction: (0, 0, 2) with
    // distance 5 moves the end box 5 units, not 10.
    Vector3 d = direction.Normalized();
    Box a(origin, halfExtents, orientation);
    Box b(origin + d * distance, halfExtents, orientation);
    auto line = [&color](const Vector3& p, const Vector3& q) { DebugLines::DrawLine(p, q, color); };
    line(a.BackBottomLeft(), b.BackBottomLeft());
    line(a.BackBottomRight(), b.BackBottomRight());
    line(a.BackTopLeft(), b.BackTopLeft());
    line(a.BackTopRight(), b.BackTopRight());
    line(a.FrontTopLeft(), b.FrontTopLeft());
    line(a.FrontTopRight(), b.FrontTopRight());
    line(a.FrontBottomLeft(), b.FrontBottomLeft());
    line(a.FrontBottomRight(), b.FrontBottomRight());
    DrawBox(a, color);
    DrawBox(b, color);
}

Vector3 DebugDrawer::CastCenterOnCollision(const Vector3& origin, const Vector3& direction,
                                           float hitInfoDistance) {
    return origin + direction.Normalized() * hitInfoDistance;
}

Vector3 DebugDrawer::RotatePointAroundPivot(const Vector3& point, const Vector3& pivot,
                                            const Quaternion& rotation) {
    // For point (2, 0, 0), pivot (1, 0, 0) and a half turn about y, the offset (1, 0, 0) becomes
    // (-1, 0, 0) and the result is (0, 0, 0).
    return pivot + rotation * (point - pivot);
}

}  // namespace lh
