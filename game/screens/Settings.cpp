/*
 * Runs the folding settings menu, which appears after a reset and goes away when the game starts.
 * A click flips isFolded and animates the panel height, the gear and the buttons together over
 * FoldTime. Each showing begins folded.
 */
#include "game/screens/Settings.h"

#include "framework/core/Events.h"

namespace lh {

void Settings::Subscribe() {
    Events::AfterGenerationReset.Subscribe(this, &Settings::Show);
    Events::GameStarted.Subscribe(this, &Settings::Hide);
}

void Settings::Unsubscribe() {
    Events::AfterGenerationReset.Unsubscribe(this, &Settings::Show);
    Events::GameStarted.Unsubscribe(this, &Settings::Hide);
}

void Settings::OnStartShowing() {
    // Sets the folded pose directly, without animation, so the flag and the visuals agree before
    // the first click.
    isFolded = true;
    if (Base* panel = holder.Get()) panel->SetRectHeight(holderFoldHeight);
    if (Base* gear = settingsButton.Get()) gear->SetLocalRotationZ(0);
    for (const Ref<Base>& b : buttons)
        if (Base* button = b.Get()) button->SetScale(0.0f);
}

void Settings::Click_OpenSettings() {
    if (isFolded)
        Unfold();
    else
        Fold();
    Events::RequestRigidVibration.Call();
    Events::RequestClickSound.Call();
}

void Settings::Animate(float height, float gearAngle) {
    // Kills never complete: the new animation starts from wherever the last one got to.
    if (Base* panel = holder.Get()) {
        panel->KillSequences(false);
        panel->Sequence({panel->DoRectHeight(height, FoldTime).SetEase(Ease::InSine)});
    }
    if (Base* gear = settingsButton.Get()) {
        gear->KillSequences(false);
        gear->Sequence({gear->RotateLocalZ(gearAngle, FoldTime).SetEase(Ease::InSine)});
    }
}

void Settings::Unfold() {
    // Changed at once, not when the animation ends, so a click halfway through reverses the
    // movement.
    isFolded = false;
    Animate(holderUnfoldHeight, 180.0f);
    const size_t n = buttons.size();
    // The buttons share FoldTime in equal turns: with four, each takes a quarter and button 2
    // starts at half. The last one ends together with the panel. An empty list skips the division
    // by zero.
    const float step = n > 0 ? FoldTime / static_cast<float>(n) : 0.0f;
    for (size_t i = 0; i < n; ++i) {
        Base* button = buttons[i].Get();
        if (button == nullptr) continue;
        // A fold still in progress would otherwise keep scaling this button towards 0.
        button->KillSequences(false);
        button->Sequence(
            {button->Delay(step * static_cast<float>(i)), button->Scale(1.0f, step).SetEase(Ease::OutBack)});
    }
}

void Settings::Fold() {
    isFolded = true;
    Animate(holderFoldHeight, 0.0f);
    const size_t n = buttons.size();
    const float step = n > 0 ? FoldTime / static_cast<float>(n) : 0.0f;
    for (size_t i = 0; i < n; ++i) {
        Base* button = buttons[i].Get();
        if (button == nullptr) continue;
        button->KillSequences(false);
        // The reverse order of unfolding: with four buttons the delays are 3, 2, 1 and 0 steps, so
        // the last button shrinks first.
        button->Sequence({button->Delay(step * static_cast<float>(n - 1 - i)),
                          button->Scale(0.0f, step).SetEase(Ease::InBack)});
    }
}

}  // namespace lh
