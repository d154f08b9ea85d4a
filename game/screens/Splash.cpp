/*
 * Sequences fades around a forced reset so that the level change happens behind a cover. Both
 * entry points show the canvas, request the reset and end in Hide, with or without a background.
 */
#include "game/screens/Splash.h"

#include "framework/core/Events.h"

namespace lh {

void Splash::Subscribe() {
    CanvasElement::Subscribe();
    Events::SceneLoaded.Subscribe(this, &Splash::OnSceneLoaded);
    Events::RequestSplash.Subscribe(this, &Splash::OnRequestSplash);
}

void Splash::Unsubscribe() {
    CanvasElement::Unsubscribe();
    Events::SceneLoaded.Unsubscribe(this, &Splash::OnSceneLoaded);
    Events::RequestSplash.Unsubscribe(this, &Splash::OnRequestSplash);
}

void Splash::OnSceneLoaded() {
    Show();
    Base* cover = background.Get();
    if (cover) cover->SetFade(1.0f);
    Events::RequestForceReset.Call();
    if (cover)
        cover->Sequence({cover->Fade(0.0f, fadeOutTime).SetEase(Ease::InSine), cover->OnFinish([this] { Hide(); })});
    else
        Hide();
}

void Splash::OnRequestSplash() {
    Show();
    Base* cover = background.Get();
    // A missing cover must not swallow the reset, so it is requested directly and the canvas hides
    // again.
    if (!cover) {
        Events::RequestForceReset.Call();
        Hide();
        return;
    }
    cover->SetFade(0.0f);
    // The steps run in order: with the default times the reset comes at 0.35 s and Hide at 0.8 s.
    cover->Sequence({cover->Fade(1.0f, fadeInTime).SetEase(Ease::InSine),
                     cover->OnFinish([] { Events::RequestForceReset.Call(); }),
                     cover->Fade(0.0f, fadeOutTime).SetEase(Ease::InSine), cover->OnFinish([this] { Hide(); })});
}

}  // namespace lh
