/*
 * Prepares and reveals the result panel in two stages. The start of showing clears the visuals and
 * fills in the reward, and the end of showing starts the animations. Hiding on the coming reset is
 * subscribed here, while the event that shows the screen is left to the derived class.
 */
#include "game/screens/ResultScreen.h"

#include <string>

#include "framework/core/Events.h"
#include "game/economy/CoinsManager.h"

namespace lh {

void ResultScreen::Subscribe() {
    CanvasElement::Subscribe();
    Events::AfterGenerationPreReset.Subscribe(this, &ResultScreen::Hide);
}

void ResultScreen::Unsubscribe() {
    CanvasElement::Unsubscribe();
    Events::AfterGenerationPreReset.Unsubscribe(this, &ResultScreen::Hide);
}

void ResultScreen::UpdateInfo() {
    CoinsManager* coins = CoinsManager::GetInstance();
    // Without a coins manager the line reads "+0".
    const int earned = coins ? coins->GetCoinsCountOnLevel() : 0;
    if (Text* t = rewardText.Get()) t->SetText("+" + std::to_string(earned));
    // Laid out after the text is set, so that the group works with the new reward string.
    if (IBaseLayoutGroup* group = infoLayoutGroup.Get()) group->UpdateLayout();
}

void ResultScreen::ResetBackground() {
    if (Base* b = background.Get()) b->SetFade(0.0f);
}

void ResultScreen::ResetHolder() {
    if (Base* h = holder.Get()) h->SetScale(0.0f);
}

void ResultScreen::ShowBackground() {
    if (Base* b = background.Get()) b->Sequence({b->Fade(0.75f, 0.3f).SetEase(Ease::InSine)});
}

void ResultScreen::ShowHolder() {
    // The delay equals the background's fade time: dimming takes 0 to 0.3 s, the panel 0.3 to 0.6
    // s.
    if (Base* h = holder.Get()) h->Sequence({h->Delay(0.3f), h->Scale(1.0f, 0.3f).SetEase(Ease::InSine)});
}

void ResultScreen::OnStartShowing() {
    ResetBackground();
    ResetHolder();
    UpdateInfo();
}

void ResultScreen::OnFinishShowing() {
    ShowBackground();
    ShowHolder();
}

}  // namespace lh
