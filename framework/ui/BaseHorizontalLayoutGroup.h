#pragma once
// BaseHorizontalLayoutGroup: places its elements side by side by their centres: the row spans
// [start, start + total width] with start 0 (left), -total/2 (centre) or -total (right).
// Only the anchored x of each element changes. Its own preferred width is the row's total,
// so a group nested in another group takes its full width.
#include "framework/ui/IBaseLayoutGroup.h"

namespace lh {

class BaseHorizontalLayoutGroup : public IBaseLayoutGroup {
public:
    float GetPreferredWidth() override { return GetTotalWidth(); }
    /// Sum of the elements' preferred widths plus spacing between each two.
    float GetTotalWidth();
    void UpdateLayout() override;
    void UpdateLayotAlignLeft();
    void UpdateLayotAlignCenter();
    void UpdateLayotAlignRight();
    /// Places the elements from the left edge `startPositionX`.
    void UpdateLayoutUtil(float startPositionX);
};

}  // namespace lh
