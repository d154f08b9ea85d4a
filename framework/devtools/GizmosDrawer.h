#pragma once
// Developer sketches drawn as gizmos: the same shapes as DebugDrawer, in the current gizmo
// colour (DebugLines::SetGizmoColor), valid only inside the gizmo pass (DebugLines::RunGizmoPass);
// outside it nothing is drawn. The arrow heads are also tilted 50° out of the head's x–z plane.
#include <span>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "framework/devtools/DebugDrawer.h"

namespace lh {

class Transform;

class GizmosDrawer {
public:
    /// The same record as DebugDrawer::Box.
    using Box = DebugDrawer::Box;

    static void DrawArrow(const Vector3& pos, const Vector3& direction, float arrowHeadLength = 0.25f,
                          float arrowHeadAngle = 20.0f);
    /// Barbs R·Euler(50, 180 + angle, 0)·forward and R·Euler(−50, 180 − angle, 0)·forward.
    static void DrawArrowHeadUtil(const Vector3& position, const Vector3& direction,
                                  float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.0f);
    /// A segment between each pair of neighbours; an empty list logs an error.
    static void DrawCurvedLine(std::span<const Vector3> points);
    static void DrawSphericalDoubleSideArrow(const Vector3& point1, const Vector3& point2,
                                             float resolution = 0.5f, float arrowHeadLength = 0.25f,
                                             float arrowHeadAngle = 20.0f);
    static void DrawSphericalDoubleSideArrow(const Transform& point1, const Transform& point2,
                                             float resolution = 0.5f, float arrowHeadLength = 0.25f,
                                             float arrowHeadAngle = 20.0f);
    static void DrawBox(const Vector3& origin, const Vector3& halfExtents, const Quaternion& orientation);
    static void DrawBox(const Box& box);
    static void DrawBoxCastOnHit(const Vector3& origin, const Vector3& halfExtents,
                                 const Quaternion& orientation, const Vector3& direction,
                                 float hitInfoDistance);
    static void DrawBoxCastBox(const Vector3& origin, const Vector3& halfExtents,
                               const Quaternion& orientation, const Vector3& direction, float distance);
    /// A solid sphere of `radius` at each point (2-vectors at (x, y, 0)).
    static void DrawPoints(std::span<const Vector3> points, float radius);
    static void DrawPoints(std::span<const Vector2> points, float radius);
    /// Text labels are an editor facility: these do nothing in the game.
    static void DrawText(const Vector3& position, std::string_view text, int size = 24);
    static void DrawText(const Vector3& position, std::string_view text, int size, const Color& color);

    static Vector3 CastCenterOnCollision(const Vector3& origin, const Vector3& direction,
                                         float hitInfoDistance) {
        return DebugDrawer::CastCenterOnCollision(origin, direction, hitInfoDistance);
    }
    static Vector3 RotatePointAroundPivot(const Vector3& point, const Vector3& pivot,
                                          const Quaternion& rotation) {
        return DebugDrawer::RotatePointAroundPivot(point, pivot, rotation);
    }
};

}  // namespace lh
