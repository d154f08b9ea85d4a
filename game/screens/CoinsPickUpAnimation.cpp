/*
 * Plays the coin burst on request. Two events lead into Run, one giving only the start and the
 * other giving both ends. Run shows the screen, gathers the coins at the start, gives each a
 * movement and a scale sequence, and sets a timer that hides the screen. The coin objects are
 * reused, so a new burst takes over from one still running.
 */
#include "game/screens/CoinsPickUpAnimation.h"

#include "engine/scene/RectTransform.h"
#include "framework/core/Events.h"
#include "framework/ui/CanvasManager.h"
#include "framework/utils/Extensions.h"

namespace lh {

void CoinsPickUpAnimation::Subscribe() {
    CanvasElement::Subscribe();
    Events::RequestCoinsPickUpAnimationFrom.Subscribe(this, &CoinsPickUpAnimation::OnRequestCoinsPickUpAnimationFrom);
    Events::RequestCoinsPickUpAnimationFromTo.Subscribe(this,
                                                        &CoinsPickUpAnimation::OnRequestCoinsPickUpAnimationFromTo);
}

void CoinsPickUpAnimation::Unsubscribe() {
    CanvasElement::Unsubscribe();
    Events::RequestCoinsPickUpAnimationFrom.Unsubscribe(this,
                                                        &CoinsPickUpAnimation::OnRequestCoinsPickUpAnimationFrom);
    Events::RequestCoinsPickUpAnimationFromTo.Unsubscribe(
        this, &CoinsPickUpAnimation::OnRequestCoinsPickUpAnimationFromTo);
}

void CoinsPickUpAnimation::OnRequestCoinsPickUpAnimationFrom(Vector3 fromPosition) {
    Entity* to = coinsMoveTo.Get();
    // With no default target the burst's own start serves as the destination, so the coins scatter
    // and gather back there.
    Run(fromPosition, to ? to->GetTransform().Position() : fromPosition);
}

void CoinsPickUpAnimation::OnRequestCoinsPickUpAnimationFromTo(Vector3 fromPosition, Vector3 toPosition) {
    Run(fromPosition, toPosition);
}

void CoinsPickUpAnimation::Run(Vector3 fromPosition, Vector3 toPosition) {
    Show();
    Base* holder = coinHolder.Get();
    if (!holder) return;
    holder->SetPosition(fromPosition);
    coinsMoveToPosition = toPosition;

    const Vector3 start = holder->GetPosition();
    for (const Ref<Base>& ref : coins)
        if (Base* coin = ref.Get()) {
            // Sequences left from an earlier burst would go on moving and scaling the coin after
            // this reset.
            coin->KillSequences(false);
            coin->SetPosition(start);
            coin->SetScale(0.0f);
        }

    // Brings the scatter distance to the canvas's scale: at 0.5 the 220 becomes 110. Without a
    // canvas it stays 220.
    float s = 1.0f;
    if (CanvasManager* m = GetCanvasManager())
        if (RectTransform* rt = m->GetCanvasRectTransform()) s = rt->LocalScale().y;
    for (const Ref<Base>& ref : coins) {
        Base* coin = ref.Get();
        if (!coin) continue;
        const Vector3 r = Extensions::GetRandomVector3(s * coinsDeviation);
        const float d = Extensions::GetRandom(coinsDeviationTime);
        const float w = Extensions::GetRandom(coinsDelay);
        coin->Sequence({coin->Move(start + Vector3{r.x, r.y, 0.0f}, d).SetEase(Ease::InSine), coin->Delay(w),
                        coin->Move(coinsMoveToPosition, coinsMoveToTime).SetEase(Ease::InSine)});
        // Runs alongside the movement. With d = 0.4 and w = 0.2 the flight lasts from 0.6 to 1.2 s
        // and the shrinking from 1.0 to 1.35 s, so the coin starts to vanish just before it lands.
        coin->Sequence({coin->Scale(1.0f, d).SetEase(Ease::InSine), coin->Delay(w + 0.4f),
                        coin->Scale(0.0f, 0.35f).SetEase(Ease::InSine)});
    }
    // Without this, the previous burst's timer would hide the new one early: a second burst 1 s
    // after the first would get only 0.5 s.
    KillSequence("d", false);
    Sequence({Delay(1.5f), OnFinish([this] { Hide(); })}).SetId("d");
}

}  // namespace lh
