/*
 * Animates end-of-level overlays in two stages: the start of showing makes the dimming layer clear
 * and the stamp zero-sized, and the end of showing brings both in. The two subclasses differ only
 * in the event that shows them; they call the base so that a reset still hides them.
 */
#include "game/screens/VideoStamp.h"

#include "framework/core/Events.h"

namespace lh {

void VideoStamp::Subscribe() {
    CanvasElement::Subscribe();
    Events::AfterGenerationReset.Subscribe(this, &VideoStamp::Hide);
}

void VideoStamp::Unsubscribe() {
    CanvasElement::Unsubscribe();
    Events::AfterGenerationReset.Unsubscribe(this, &VideoStamp::Hide);
}

void VideoStamp::OnCreate() {
    CanvasElement::OnCreate();
    // Must be read before the first showing, which sets the alpha to zero.
    if (Base* b = background.Get()) backgroundFade = b->GetFade();
}

void VideoStamp::OnStartShowing() {
    if (Base* b = background.Get()) b->SetFade(0.0f);
    if (Base* s = stamp.Get()) s->SetScale(0.0f);
}

void VideoStamp::OnFinishShowing() {
    if (Base* b = background.Get()) b->Sequence({b->Fade(backgroundFade, 0.3f).SetEase(Ease::InSine)});
    // The stamp waits 0.2 s and grows until 0.5 s, while the dimming is done at 0.3 s.
    if (Base* s = stamp.Get()) s->Sequence({s->Delay(0.2f), s->Scale(1.0f, 0.3f).SetEase(Ease::OutBack)});
}

void VideoSuccess::Subscribe() {
    VideoStamp::Subscribe();
    Events::GameSucceed.Subscribe(this, &VideoSuccess::Show);
}

void VideoSuccess::Unsubscribe() {
    VideoStamp::Unsubscribe();
    Events::GameSucceed.Unsubscribe(this, &VideoSuccess::Show);
}

void VideoLose::Subscribe() {
    VideoStamp::Subscribe();
    Events::GameLosed.Subscribe(this, &VideoLose::Show);
}

void VideoLose::Unsubscribe() {
    VideoStamp::Unsubscribe();
    Events::GameLosed.Unsubscribe(this, &VideoLose::Show);
}

}  // namespace lh
