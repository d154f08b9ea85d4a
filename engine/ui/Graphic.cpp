#include "engine/ui/Graphic.h"

#include "engine/ui/RectMask.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace lh {

namespace {

// Inside a convex quadrilateral given in order (either winding), edges included.
bool InsideQuad(const Vector2 (&q)[4], Vector2 p) {
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        Vector2 a = q[i], b = q[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) ++positive;
        if (cross < 0) ++negative;
    }
    return positive == 0 || negative == 0;
}

}  // namespace

void Graphic::OnCreate() {
    if (!GetRectTransform())
        Log::Error(
            "Graphic on \"" + Name() + "\" needs a rect transform (create the entity with rect = true)",
            this);
}

Canvas* Graphic::GetCanvas() const { return GetEntity().GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    Vector2 q[4];
    for (int i = 0; i < 4; ++i) {
        if (eventCamera) {
            // A projective map keeps the quad convex while all corners are in front of the camera.
            Vector3 s = eventCamera->WorldToScreenPoint(corners[i]);
            if (s.z <= 0) return false;
            q[i] = {s.x, s.y};
        } else {
            q[i] = {corners[i].x, corners[i].y};
        }
    }
    // A rectangle seen edge-on (or of zero size) covers nothing.
    float area2 = (q[2].x - q[0].x) * (q[3].y - q[1].y) - (q[3].x - q[1].x) * (q[2].y - q[0].y);
    if (area2 == 0) return false;
    if (!InsideQuad(q, screenPoint)) return false;
    // What a mask hides cannot be touched either.
    const RectMask* mask = RectMask::Above(GetEntity());
    return !mask || mask->Contains(screenPoint, eventCamera);
}

}  // namespace lh
