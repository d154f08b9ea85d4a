/*
 * Scales the button's target under one shared sequence id, so that a press and a release replace
 * each other instead of running side by side; without a target nothing is animated.
 */
#include "framework/ui/ButtonScale.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace lh {

void ButtonScale::ResetButton() {
    if (Graphic* g = Target()) g->GetTransform().SetLocalScale({1, 1, 1});
}

void ButtonScale::AnimatePress() {
    KillSequence(PressSequenceID, false);
    if (Graphic* g = Target())
        Sequence({Tween::ScaleTo(g->GetTransform(), 0.8f, 0.1f).SetEase(Ease::Linear)}).SetId(PressSequenceID);
}

void ButtonScale::AnimateUnpress() {
    KillSequence(PressSequenceID, false);
    if (Graphic* g = Target())
        Sequence({Tween::ScaleTo(g->GetTransform(), 1.0f, 0.1f).SetEase(Ease::Linear)}).SetId(PressSequenceID);
}

}  // namespace lh
