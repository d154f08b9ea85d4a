#pragma once
// Conversions between screen points and UI rectangles. Screen points are pixels with the origin
// at the bottom-left, y up. `camera` is the camera that sees the rectangle's canvas: nullptr for a
// screen-space canvas (whose world x-y is the screen), the canvas's camera for a world-space one.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "engine/scene/RectTransform.h"

namespace lh {

class RectTransformUtility {
public:
    /// The point of the rectangle's plane under the screen point, in the rectangle's local space
    /// (canvas units, pivot at the origin). False (and `local` unchanged) when the view ray runs
    /// parallel to the plane or, with a camera, meets it behind the camera.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& local);
    /// The same point in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& world);
    /// Whether the screen point lies inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
    /// Where a world point shows on the screen: through the camera, or its x-y without one.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    /// The view ray through a screen point: the camera's, or from (x, y, 0) along +z without one.
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
};

}  // namespace lh
