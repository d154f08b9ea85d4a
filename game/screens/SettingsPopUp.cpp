/*
 * Drives a dimmed pop-up through events: a request shows it, while a generation reset or its close
 * button hides it. The dimming alpha is captured at creation because every showing overwrites it
 * with zero before fading back up to the captured value.
 */
#include "game/screens/SettingsPopUp.h"

#include "framework/core/Events.h"

namespace lh {

void SettingsPopUp::OnCreate() {
    CanvasElement::OnCreate();
    if (Base* dim = background.Get()) backgroundFade = dim->GetFade();
}

void SettingsPopUp::Subscribe() {
    Events::RequestSettingsPopUp.Subscribe(this, &SettingsPopUp::Show);
    Events::AfterGenerationReset.Subscribe(this, &SettingsPopUp::Hide);
}

void SettingsPopUp::Unsubscribe() {
    Events::RequestSettingsPopUp.Unsubscribe(this, &SettingsPopUp::Show);
    Events::AfterGenerationReset.Unsubscribe(this, &SettingsPopUp::Hide);
}

void SettingsPopUp::OnStartShowing() {
    if (Base* dim = background.Get()) {
        dim->SetFade(0.0f);
        dim->Sequence({dim->Fade(backgroundFade, 0.25f).SetEase(Ease::InSine)});
    }
    // The panel grows for 0.3 s, 0.05 s longer than the dimming fade, and OutBack overshoots full
    // size before settling.
    if (Base* panel = holder.Get()) {
        panel->SetScale(0.0f);
        panel->Sequence({panel->Scale(1.0f, 0.3f).SetEase(Ease::OutBack)});
    }
    Events::SettingsPopUpShown.Call();
}

void SettingsPopUp::Click_Close() {
    Hide();
    Events::RequestRigidVibration.Call();
    Events::RequestClickSound.Call();
}

void SettingsPopUp::OnStartHiding() { Events::SettingsPopUpHidden.Call(); }

}  // namespace lh
