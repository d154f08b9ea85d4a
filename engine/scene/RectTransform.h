#pragma once
// The transform of a UI entity: a rectangle placed by anchors (fractions of the parent
// rectangle), a pivot (fraction of its own rectangle), an anchored position (offset of the
// pivot from the anchor reference point, in canvas units) and a size delta (size beyond
// the anchors' span). Setting the local position directly keeps the anchored position in
// step, so tweens of either stay consistent.
#include "engine/core/Rect.h"
#include "engine/scene/Transform.h"

namespace lh {

class RectTransform : public Transform {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    /// The rectangle in this transform's own space (pivot at the origin), canvas units.
    Rect GetRect() const;
    /// The size of the parent's rectangle, or the root size for a rect transform without a
    /// rect parent (a canvas sets it).
    Vector2 ParentSize() const;
    void SetRootSize(Vector2 size);
    /// Size along one axis (0 = x, 1 = y), keeping the anchors: changes the size delta.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// The rectangle in the parent's space: GetRect() scaled by the local scale and moved to the
    /// local position (the local rotation is not applied; use GetWorldCorners for turned rects).
    Rect RectInParentSpace() const;
    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;

protected:
    void OnParentChanged() override {
        rectParentKnown_ = false;
        ApplyLayout();
    }
    void OnLocalPositionSet() override;

private:
    /// The parent as a rect transform, or nullptr (cached: layout asks for it on every query).
    const RectTransform* RectParent() const;
    /// The anchor reference point in the parent's local space.
    Vector2 AnchorReference() const;
    /// Places the local position from the anchored position and lays out the children.
    void ApplyLayout();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Vector2 rootSize_{0, 0};
    mutable const Transform* rectParentKey_ = nullptr;
    mutable const RectTransform* rectParent_ = nullptr;
    mutable bool rectParentKnown_ = false;
};

}  // namespace lh
