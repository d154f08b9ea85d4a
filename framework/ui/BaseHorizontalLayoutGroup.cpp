/*
 * Lays the live elements out in a row: UpdateLayout picks the left edge from align, and
 * UpdateLayoutUtil walks right from there, setting each centre. GetTotalWidth skips destroyed
 * elements just as that walk does, so centred and right-aligned rows keep their edges.
 */
#include "framework/ui/BaseHorizontalLayoutGroup.h"

namespace lh {

float BaseHorizontalLayoutGroup::GetTotalWidth() {
    float total = 0.0f;
    int count = 0;
    for (const Ref<Base>& e : elements)
        if (Base* b = e.Get()) {
            total += b->GetPreferredWidth();
            ++count;
        }
    return count > 1 ? total + spacing * static_cast<float>(count - 1) : total;
}

void BaseHorizontalLayoutGroup::UpdateLayout() {
    switch (align) {
        case Align::Left: UpdateLayotAlignLeft(); break;
        case Align::Center: UpdateLayotAlignCenter(); break;
        case Align::Right: UpdateLayotAlignRight(); break;
    }
}

void BaseHorizontalLayoutGroup::UpdateLayotAlignLeft() { UpdateLayoutUtil(0.0f); }
void BaseHorizontalLayoutGroup::UpdateLayotAlignCenter() { UpdateLayoutUtil(-0.5f * GetTotalWidth()); }
void BaseHorizontalLayoutGroup::UpdateLayotAlignRight() { UpdateLayoutUtil(-GetTotalWidth()); }

// Widths 100 and 50 with spacing 10 total 160; centred, x starts at -80 and the centres land at
// -30 and 55.
void BaseHorizontalLayoutGroup::UpdateLayoutUtil(float startPositionX) {
    float x = startPositionX;
    for (const Ref<Base>& e : elements) {
        Base* b = e.Get();
        if (!b) continue;  // a destroyed element leaves no gap
        const float width = b->GetPreferredWidth();
        b->SetAnchoredPositionX(x + 0.5f * width);
        x += width + spacing;
    }
}

}  // namespace lh
