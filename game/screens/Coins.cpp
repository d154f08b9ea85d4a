/*
 * Keeps the coin counter in step with the stored balance, driven by events. A plain balance change
 * writes the number at once, a count-up request animates from the shown number to the balance, and
 * a pick-up flies a pooled coin image to the icon before writing its count. All these paths write
 * through UpdateCoinsText, so `coinsCountInText` holds the number on display.
 */
#include "game/screens/Coins.h"

#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/utils/Extensions.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/InGameCoinImage.h"

namespace lh {

void Coins::Holder::ResetHolder() {
    if (Base* h = holder.Get()) {
        // Killed before the scale is set, or a running bump would overwrite it on its next step.
        h->KillSequences(false);
        h->SetScale(1.0f);
    }
}

void Coins::Holder::TryRunScaleAnimation() {
    Base* h = holder.Get();
    // Any sequence on the holder blocks the bump, not just an earlier bump.
    if (!h || h->IsAnySequenceRunning()) return;
    h->Sequence({h->Scale(1.2f, 0.125f).SetEase(Ease::InSine), h->Scale(1.0f, 0.125f).SetEase(Ease::OutSine)});
}

void Coins::Subscribe() {
    CanvasElement::Subscribe();
    Events::AfterGenerationReset.Subscribe(this, &Coins::OnReset);
    Events::CoinsCountChanged.Subscribe(this, &Coins::OnCoinsCountChanged);
    Events::RequestCoinsUpdateToActual.Subscribe(this, &Coins::OnRequestCoinsUpdateToActual);
    Events::RequestInGameCoinPickUpAnimation.Subscribe(this, &Coins::OnRequestInGameCoinPickUpAnimation);
    Events::SettingsPopUpShown.Subscribe(this, &Coins::Hide);
    Events::SettingsPopUpHidden.Subscribe(this, &Coins::Show);
}

// Must mirror Subscribe line by line.
void Coins::Unsubscribe() {
    CanvasElement::Unsubscribe();
    Events::AfterGenerationReset.Unsubscribe(this, &Coins::OnReset);
    Events::CoinsCountChanged.Unsubscribe(this, &Coins::OnCoinsCountChanged);
    Events::RequestCoinsUpdateToActual.Unsubscribe(this, &Coins::OnRequestCoinsUpdateToActual);
    Events::RequestInGameCoinPickUpAnimation.Unsubscribe(this, &Coins::OnRequestInGameCoinPickUpAnimation);
    Events::SettingsPopUpShown.Unsubscribe(this, &Coins::Hide);
    Events::SettingsPopUpHidden.Unsubscribe(this, &Coins::Show);
}

int Coins::StoredBalance() {
    CoinsManager* coins = CoinsManager::GetInstance();
    return coins ? coins->GetCoinsCount() : 0;
}

void Coins::UpdateCoinsText(int coinsCount) {
    // The exact number is kept because the abbreviated text loses digits, and a count-up needs an
    // exact start.
    coinsCountInText = coinsCount;
    if (ResizableTextHolder* t = text.Get()) t->SetText(Extensions::GetAbbreviation(coinsCount));
}

bool Coins::IsCoinsUpdateToActualAnimationRunning() { return ContainsSequence(CoinsUpdateToActualSequenceId); }

void Coins::OnReset() {
    Show();
    holder.ResetHolder();
    UpdateCoinsText(StoredBalance());
}

void Coins::OnCoinsCountChanged() {
    if (IsCoinsUpdateToActualAnimationRunning()) {
        // Restart towards the new balance, keeping the count-up's end where it was.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() -
                                                                                   lastCoinsUpdateToActualTime);
        KillSequence(CoinsUpdateToActualSequenceId, false);
        // The time left must be worked out before the restart, which overwrites both stored timing
        // values. For a 1 s count-up interrupted after 400 ms, 1 - 400 / 1000 leaves 0.6 s; an
        // overdue one is clamped to 0.
        const float left = lastCoinsUpdateToActualAnimationTime - static_cast<float>(elapsed.count()) / 1000.0f;
        OnRequestCoinsUpdateToActual(left > 0.0f ? left : 0.0f);
        return;
    }
    UpdateCoinsText(StoredBalance());
    holder.TryRunScaleAnimation();
}

void Coins::OnRequestCoinsUpdateToActual(float animationTime) {
    if (!IsActiveAndEnabled()) {
        // A hidden counter cannot run its count-up: write the balance at once.
        UpdateCoinsText(StoredBalance());
        return;
    }
    // Counting starts from the number on display, not from an old balance, so a restarted count-up
    // goes on without a jump.
    const float from = static_cast<float>(coinsCountInText);
    const float to = static_cast<float>(StoredBalance());
    lastCoinsUpdateToActualTime = std::chrono::system_clock::now();
    lastCoinsUpdateToActualAnimationTime = animationTime;
    Sequence({Tween::Float(from, to, animationTime,
                           [this](float v) {
                               // Storing the number at each step is what lets an interrupted
                               // count-up resume from there.
                               UpdateCoinsText(Extensions::ToInt(v));
                               holder.TryRunScaleAnimation();
                               Events::RequestCoinCountChangedSound.Call();
                           })
                  .SetEase(Ease::Linear)})
        .SetId(CoinsUpdateToActualSequenceId);
}

void Coins::OnRequestInGameCoinPickUpAnimation(Vector3 position, int coinsCount) {
    InGameCoinImage* coin = PoolsManager::RetrieveElement<InGameCoinImage>();
    if (!coin) return;
    coin->SetParent(&GetTransform());
    // Pooled images are reused, so the scale is set afresh after the change of parent.
    coin->SetScale(1.0f);
    coin->SetPosition(GetRectWorldSpacePositionFromWorldSpacePoint(position));
    Image* icon = coinImage.Get();
    // Without an icon the coin flies to the counter's own position.
    const Vector3 to = icon ? icon->GetTransform().Position() : GetTransform().Position();
    // The number changes on landing, and to the count passed with the request, not the stored
    // balance. The image goes back to the pool last, because after that another pick-up may take
    // it.
    coin->Sequence({coin->Move(to, 0.4f).SetEase(Ease::OutSine), coin->OnFinish([this, coin, coinsCount] {
                        UpdateCoinsText(coinsCount);
                        holder.TryRunScaleAnimation();
                        PoolsManager::ReturnElement(*coin);
                    })});
}

}  // namespace lh
