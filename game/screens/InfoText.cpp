/*
 * Drives one pooled text through either of two animations, each ending in ReturnToPool.
 */
#include "game/screens/InfoText.h"

#include "framework/core/PoolsManager.h"

namespace lh {

void InfoText::OnCreate() {
    PoolableElement::OnCreate();
    textComponent = GetComponent<Text>();
}

void InfoText::SetText(std::string_view text) {
    if (Text* t = textComponent.Get()) t->SetText(text);
}

void InfoText::ReturnToPool() { PoolsManager::ReturnElement(*this); }

void InfoText::AnimateScaleFade() {
    SetScale(0.0f);
    // A reused text still has the fade of 0 that its last run ended with.
    SetFade(1.0f);
    Sequence({Scale(1.0f, 0.3f).SetEase(Ease::OutBack), Delay(0.7f), Fade(0.0f, 0.2f).SetEase(Ease::InSine),
              OnFinish([this] { ReturnToPool(); })});
}

void InfoText::AnimateTranslateFade() {
    SetScale(1.0f);
    SetFade(1.0f);
    Sequence({MoveAnchored(GetAnchoredPosition() + TranslateOffset, 0.8f).SetEase(Ease::OutSine)});
    // Runs in parallel with the rise: 0.7 s of waiting plus 0.1 s of fading ends with the 0.8 s
    // movement.
    Sequence({Delay(0.7f), Fade(0.0f, 0.1f).SetEase(Ease::InSine), OnFinish([this] { ReturnToPool(); })});
}

}  // namespace lh
