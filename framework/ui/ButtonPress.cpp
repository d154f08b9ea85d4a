/*
 * Slides the target between its resting place and the centre, each move replacing the last under a
 * shared id; without a target there is nothing to move.
 */
#include "framework/ui/ButtonPress.h"

#include "engine/core/Log.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace lh {

RectTransform* ButtonPress::TargetRect() {
    Graphic* g = Target();
    return g ? g->GetRectTransform() : nullptr;
}

void ButtonPress::ResetButton() {
    RectTransform* rt = TargetRect();
    if (!rt) return;
    rt->SetLocalScale({1, 1, 1});
    // Jumps to rest without a tween, so a press cut short by disabling leaves no shift when the
    // button is enabled again.
    rt->SetAnchoredPosition(offset);
}

void ButtonPress::AnimatePress() {
    KillSequence(PressSequenceID, false);
    if (RectTransform* rt = TargetRect())
        Sequence({Tween::MoveAnchoredTo(*rt, {0, 0}, 0.1f).SetEase(Ease::Linear)}).SetId(PressSequenceID);
}

void ButtonPress::AnimateUnpress() {
    KillSequence(PressSequenceID, false);
    if (RectTransform* rt = TargetRect())
        Sequence({Tween::MoveAnchoredTo(*rt, offset, 0.1f).SetEase(Ease::Linear)}).SetId(PressSequenceID);
}

}  // namespace lh
