/*
 * Maps game events to the start screen's visibility and its button taps to requests, leaving the
 * actual start and the pop-up to whoever listens.
 */
#include "game/screens/Start.h"

#include "framework/core/Events.h"

namespace lh {

void Start::Subscribe() {
    CanvasElement::Subscribe();
    Events::AfterGenerationPreReset.Subscribe(this, &Start::Show);
    Events::GameStarted.Subscribe(this, &Start::Hide);
    // The pop-up's own announcements drive this, not the settings tap, so the screen returns
    // however the pop-up gets closed.
    Events::SettingsPopUpShown.Subscribe(this, &Start::Hide);
    Events::SettingsPopUpHidden.Subscribe(this, &Start::Show);
}

void Start::Unsubscribe() {
    CanvasElement::Unsubscribe();
    Events::AfterGenerationPreReset.Unsubscribe(this, &Start::Show);
    Events::GameStarted.Unsubscribe(this, &Start::Hide);
    Events::SettingsPopUpShown.Unsubscribe(this, &Start::Hide);
    Events::SettingsPopUpHidden.Unsubscribe(this, &Start::Show);
}

void Start::Click_StartGame() { Events::RequestGameStart.Call(); }

void Start::Click_ShowPopUpSettings() {
    Events::RequestSettingsPopUp.Call();
    Events::RequestClickSound.Call();
    Events::RequestContiniousRigidVibration.Call();
}

}  // namespace lh
