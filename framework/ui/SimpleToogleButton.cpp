/*
 * Gives the knob and its track the look of a state, either at once or by tweens. Both ways first
 * kill the part's running sequences, so that an earlier slide cannot go on changing it; a missing
 * knob or track is skipped.
 */
#include "framework/ui/SimpleToogleButton.h"

namespace lh {

void SimpleToogleButton::Force(const lh::Color& kobColor, Vector2 kobPosition, const lh::Color& holderColor) {
    if (Base* k = kob.Get()) {
        k->KillSequences(false);
        k->SetColor(kobColor);
        k->SetAnchoredPosition(kobPosition);
    }
    if (Base* h = holder.Get()) {
        h->KillSequences(false);
        h->SetColor(holderColor);
    }
}

void SimpleToogleButton::Animate(const lh::Color& kobColor, Vector2 kobPosition, const lh::Color& holderColor) {
    if (Base* k = kob.Get()) {
        k->KillSequences(false);
        k->Sequence({k->Color(kobColor, AnimationTime).SetEase(AnimationEase)});
        // In a sequence of its own, so that the knob slides while it recolours, not afterwards.
        k->Sequence({k->MoveAnchored(kobPosition, AnimationTime).SetEase(AnimationEase)});
    }
    if (Base* h = holder.Get()) {
        h->KillSequences(false);
        h->Sequence({h->Color(holderColor, AnimationTime).SetEase(AnimationEase)});
    }
}

}  // namespace lh
