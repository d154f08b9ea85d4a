/*
 * Adds showing on GameLosed to the result screen's own subscriptions, and turns the replay click
 * into two reset events.
 */
#include "game/screens/Lose.h"

#include "framework/core/Events.h"

namespace lh {

void Lose::Subscribe() {
    ResultScreen::Subscribe();
    Events::GameLosed.Subscribe(this, &Lose::Show);
}

void Lose::Unsubscribe() {
    ResultScreen::Unsubscribe();
    Events::GameLosed.Unsubscribe(this, &Lose::Show);
}

void Lose::Click_Replay() {
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
}

}  // namespace lh
