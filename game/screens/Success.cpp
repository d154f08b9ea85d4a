/*
 * Shows the result screen when the game is won; its next button announces that a reset is
 * available before requesting one.
 */
#include "game/screens/Success.h"

#include "framework/core/Events.h"

namespace lh {

void Success::Subscribe() {
    ResultScreen::Subscribe();
    Events::GameSucceed.Subscribe(this, &Success::Show);
}

void Success::Unsubscribe() {
    ResultScreen::Unsubscribe();
    Events::GameSucceed.Unsubscribe(this, &Success::Show);
}

void Success::Click_Next() {
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
}

}  // namespace lh
