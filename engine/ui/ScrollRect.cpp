#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/ui/RectTransformUtility.h"

namespace lh {

namespace {

// How far content spanning [contentMin, contentMax] may move along one axis of a window spanning
// [viewMin, viewMax]: no gap may open at either end, and content that fits the window stays put.
float ClampAxis(float delta, float contentMin, float contentMax, float viewMin, float viewMax) {
    if (contentMax - contentMin <= viewMax - viewMin) return 0.0f;
    const float lowest = std::min(0.0f, viewMax - contentMax);   // content moved towards its far end
    const float highest = std::max(0.0f, viewMin - contentMin);  // and towards its near end
    return std::clamp(delta, lowest, highest);
}

}  // namespace

Vector2 ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* view = GetEntity().GetRectTransform();
    RectTransform* moved = content.Get();
    if (!view || !moved) return Vector2::Zero();
    // The content's extent in this container's space, whatever lies between the two transforms.
    Vector3 corners[4];
    moved->GetWorldCorners(corners);
    const Vector3 first = view->InverseTransformPoint(corners[0]);
    Vector2 lo{first.x, first.y}, hi = lo;
    for (const Vector3& c : corners) {
        const Vector3 p = view->InverseTransformPoint(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect window = view->GetRect();
    Vector2 applied;
    if (horizontal) applied.x = ClampAxis(delta.x, lo.x, hi.x, window.XMin(), window.XMax());
    if (vertical) applied.y = ClampAxis(delta.y, lo.y, hi.y, window.YMin(), window.YMax());
    if (applied == Vector2::Zero()) return applied;
    moved->SetPosition(moved->Position() + view->TransformVector({applied.x, applied.y, 0}));
    return applied;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) { scrolling_ = true; }

void ScrollRect::OnDrag(const PointerEventData& data) {
    const RectTransform* view = GetEntity().GetRectTransform();
    if (!view) return;
    // The finger's movement in this container's units: canvas scale and a world-space canvas's
    // camera are taken into account.
    Vector2 now, before;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.eventCamera, now) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position - data.delta,
                                                                  data.eventCamera, before))
        return;
    ScrollBy(now - before);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { scrolling_ = false; }

}  // namespace lh
