/*
 * Tints the target on press and release with tweens that share one id, so a quick release replaces
 * the running press tween instead of competing with it for the colour.
 */
#include "framework/ui/ButtonColor.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace lh {

void ButtonColor::OnCreate() {
    // Read before ResetButton can paint normalColor over the target's own colour; with no target
    // it keeps its value.
    if (Graphic* g = target.Get()) normalColor = g->color;
    BaseButton::OnCreate();
}

void ButtonColor::ResetButton() {
    Graphic* g = Target();
    if (!g) return;
    g->GetTransform().SetLocalScale({1, 1, 1});
    g->color = normalColor;
}

void ButtonColor::AnimatePress() {
    KillSequence(PressSequenceID, false);
    if (Graphic* g = Target())
        Sequence({Tween::ColorTo(*g, pressedColor, 0.2f).SetEase(Ease::Linear)}).SetId(PressSequenceID);
}

void ButtonColor::AnimateUnpress() {
    KillSequence(PressSequenceID, false);
    if (Graphic* g = Target())
        Sequence({Tween::ColorTo(*g, normalColor, 0.2f).SetEase(Ease::Linear)}).SetId(PressSequenceID);
}

}  // namespace lh
