/*
 * Derives a rectangle's size and local position from its anchors, pivot, offsets and parent
 * rectangle. Each layout setter stores its value and calls ApplyLayout, which places this rect and
 * then its rect children, since their reference points depend on it. Sizes are not stored: GetRect
 * works them out by climbing the rect parents until one without a rect parent supplies rootSize_.
 */
#include "engine/scene/RectTransform.h"

#include <cmath>

#include "engine/scene/Entity.h"

namespace lh {

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    ApplyLayout();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    ApplyLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    ApplyLayout();
}
void RectTransform::SetRootSize(Vector2 size) {
    rootSize_ = size;
    ApplyLayout();
}

const RectTransform* RectTransform::RectParent() const {
    const Transform* p = Parent();
    // OnParentChanged clears the flag, so the cast runs again only after a parent change; a cached
    // null means there is no parent or it is not a rect.
    if (!rectParentKnown_ || p != rectParentKey_) {
        rectParentKey_ = p;
        rectParent_ = dynamic_cast<const RectTransform*>(p);
        rectParentKnown_ = true;
    }
    return rectParent_;
}

Vector2 RectTransform::ParentSize() const {
    if (const RectTransform* p = RectParent()) return p->GetRect().Size();
    return rootSize_;
}

Rect RectTransform::GetRect() const {
    Vector2 ps = ParentSize();
    Vector2 size{ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 sd = sizeDelta_;
    // Solves GetRect's size formula for the delta: in a parent 200 wide, with anchors 0 to 0.5, a
    // wanted width of 150 gives 150 - 100 = 50.
    sd[axis] = size - ParentSize()[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(sd);
}

Vector2 RectTransform::AnchorReference() const {
    // A parent rect has its pivot at its local origin; a root is centred on its own origin.
    Rect parentRect;
    if (const RectTransform* p = RectParent())
        parentRect = p->GetRect();
    else
        parentRect = Rect(-rootSize_.x * 0.5f, -rootSize_.y * 0.5f, rootSize_.x, rootSize_.y);
    // The pivot picks the point between the anchors: on a root 800 wide, anchors 0 to 1 with pivot
    // 0.25 give -400 + 800 * 0.25 = -200.
    float ax = Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x);
    float ay = Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y);
    return {parentRect.x + parentRect.width * ax, parentRect.y + parentRect.height * ay};
}

void RectTransform::OnLocalPositionSet() {
    Vector3 lp = LocalPosition();
    // The inverse of ApplyLayout's sum, so the next layout puts the rect back where the direct
    // move left it.
    anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::ApplyLayout() {
    Vector2 p = AnchorReference() + anchoredPosition_;
    SetLocalPositionQuiet({p.x, p.y, LocalPosition().z});
    // The walk stops at a child that is not a rect; rects below it have no rect parent and measure
    // from their own root size.
    for (Transform* c : Children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->ApplyLayout();
}

Rect RectTransform::RectInParentSpace() const {
    Rect r = GetRect();
    Vector3 p = LocalPosition(), s = LocalScale();
    float x0 = p.x + r.XMin() * s.x, x1 = p.x + r.XMax() * s.x;
    float y0 = p.y + r.YMin() * s.y, y1 = p.y + r.YMax() * s.y;
    // A negative scale swaps the edges: -50 and 50 at scale -1 become 50 and -50, so they are
    // sorted again.
    return Rect::MinMax(std::fmin(x0, x1), std::fmin(y0, y1), std::fmax(x0, x1), std::fmax(y0, y1));
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    Rect r = GetRect();
    corners[0] = TransformPoint({r.XMin(), r.YMin(), 0});
    corners[1] = TransformPoint({r.XMin(), r.YMax(), 0});
    corners[2] = TransformPoint({r.XMax(), r.YMax(), 0});
    corners[3] = TransformPoint({r.XMax(), r.YMin(), 0});
}

}  // namespace lh
