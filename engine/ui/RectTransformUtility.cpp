/*
 * Converts screen points to points on a rectangle's plane by casting a ray and intersecting the
 * two. The calls build on each other: the containment test needs the local point, which needs the
 * world point, which needs the ray. Without a camera, world x-y and screen x-y are the same.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace lh {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 p) {
    if (camera) return camera->ScreenPointToRay(p);
    return Ray({p.x, p.y, 0}, Vector3::Forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (camera) {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {world.x, world.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& world) {
    Ray ray = ScreenPointToRay(camera, screenPoint);
    Vector3 normal = rect.Rotation() * Vector3::Forward();
    float facing = Vector3::Dot(ray.direction, normal);
    // The ray runs almost along the plane here, and dividing by so small a value would give a
    // useless distance.
    if (std::fabs(facing) < 1e-6f) return false;
    // Distance along the ray: from (5, 5, 0) along +z to an unrotated rectangle at z = 10, t is 10
    // / 1 = 10.
    float t = Vector3::Dot(rect.Position() - ray.origin, normal) / facing;
    // Without a camera the screen is a parallel view: the plane may lie on either side of z = 0.
    if (camera && t < 0) return false;
    world = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 l = rect.InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect.GetRect();
    // Points on the edges count as inside. Comparing in local space makes this hold for turned
    // rectangles too.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

}  // namespace lh
