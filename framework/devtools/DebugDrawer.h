#pragma once
// Developer sketches drawn as debug lines (engine/render/DebugLines): arrows, boxes, box casts
// and great-circle arrows. Every segment lasts one frame and is depth-tested unless stated.
// Angles are in degrees; all positions and directions are in world space.
#include <span>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace lh {

class Transform;

class DebugDrawer {
public:
    /// An oriented box: four front corners relative to the centre (the back corners mirror
    /// them through the centre) and the centre in world space.
    struct Box {
        Vector3 localFrontTopLeft;
        Vector3 localFrontTopRight;
        Vector3 localFrontBottomLeft;
        Vector3 localFrontBottomRight;
        Vector3 origin;

        Box() = default;
        /// Axis-aligned: the front face is the −z face, e.g. localFrontTopLeft = (−hx, hy, −hz).
        Box(const Vector3& origin, const Vector3& halfExtents);
        /// The same, then Rotate(orientation).
        Box(const Vector3& origin, const Vector3& halfExtents, const Quaternion& orientation);

        Vector3 LocalBackTopLeft() const { return -localFrontBottomRight; }
        Vector3 LocalBackTopRight() const { return -localFrontBottomLeft; }
        Vector3 LocalBackBottomLeft() const { return -localFrontTopRight; }
        Vector3 LocalBackBottomRight() const { return -localFrontTopLeft; }
        Vector3 FrontTopLeft() const { return origin + localFrontTopLeft; }
        Vector3 FrontTopRight() const { return origin + localFrontTopRight; }
        Vector3 FrontBottomLeft() const { return origin + localFrontBottomLeft; }
        Vector3 FrontBottomRight() const { return origin + localFrontBottomRight; }
        Vector3 BackTopLeft() const { return origin + LocalBackTopLeft(); }
        Vector3 BackTopRight() const { return origin + LocalBackTopRight(); }
        Vector3 BackBottomLeft() const { return origin + LocalBackBottomLeft(); }
        Vector3 BackBottomRight() const { return origin + LocalBackBottomRight(); }

        /// Turns the four front corners about the centre; rotations compose.
        void Rotate(const Quaternion& orientation);
    };

    /// A ray from pos along direction (its full length) with a head at its end.
    static void DrawArrow(const Vector3& pos, const Vector3& direction, const Color& color,
                          float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.0f);
    /// Two barbs of arrowHeadLength from position, each arrowHeadAngle off −direction, in the
    /// plane of the head's local x and z axes (the head looks along direction, up kept).
    static void DrawArrowHeadUtil(const Vector3& position, const Vector3& direction, const Color& color,
                                  float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.0f);
    /// A red segment between each pair of neighbours, lasting `time` seconds, not depth-tested.
    /// An empty list logs an error; one point draws nothing.
    static void DrawCurvedLine(std::span<const Vector3> points, float time);
    /// A great-circle curve (red, lasting `time`) with a head at each end pointing outwards (in
    /// `color`, one frame). Equal points log an error and draw nothing.
    static void DrawSphericalDoubleSideArrow(const Vector3& point1, const Vector3& point2, const Color& color,
                                             float time = 1.0f, float resolution = 0.5f,
                                             float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.0f);
    static void DrawSphericalDoubleSideArrow(const Transform& point1, const Transform& point2,
                                             const Color& color, float resolution = 0.5f,
                                             float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.0f);
    static void DrawBox(const Vector3& origin, const Vector3& halfExtents, const Quaternion& orientation,
                        const Color& color);
    /// The 12 edges: front face, back face, then the four connectors.
    static void DrawBox(const Box& box, const Color& color);
    /// The box centred where a box cast along direction hit at hitInfoDistance.
    static void DrawBoxCastOnHit(const Vector3& origin, const Vector3& halfExtents,
                                 const Quaternion& orientation, const Vector3& direction,
                                 float hitInfoDistance, const Color& color);
    /// The volume a box cast sweeps: eight corner connectors, then the start and end boxes.
    static void DrawBoxCastBox(const Vector3& origin, const Vector3& halfExtents,
                               const Quaternion& orientation, const Vector3& direction, float distance,
                               const Color& color);
    /// origin + normalized(direction) × hitInfoDistance.
    static Vector3 CastCenterOnCollision(const Vector3& origin, const Vector3& direction,
                                         float hitInfoDistance);
    /// pivot + rotation × (point − pivot).
    static Vector3 RotatePointAroundPivot(const Vector3& point, const Vector3& pivot,
                                          const Quaternion& rotation);
};

}  // namespace lh
