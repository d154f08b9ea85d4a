/*
 * Shows the screen when a game starts and hides it on a loss, a win or the coming reset. Its
 * replay click raises two events and leaves the reset to their listeners. Pick-up texts are
 * borrowed from a pool and return themselves when their animation ends.
 */
#include "game/screens/Game.h"

#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "game/screens/InfoText.h"

namespace lh {

void Game::Subscribe() {
    CanvasElement::Subscribe();
    Events::GameStarted.Subscribe(this, &Game::Show);
    Events::GameLosed.Subscribe(this, &Game::Hide);
    Events::GameSucceed.Subscribe(this, &Game::Hide);
    Events::AfterGenerationPreReset.Subscribe(this, &Game::Hide);
}

void Game::Unsubscribe() {
    CanvasElement::Unsubscribe();
    Events::GameStarted.Unsubscribe(this, &Game::Show);
    Events::GameLosed.Unsubscribe(this, &Game::Hide);
    Events::GameSucceed.Unsubscribe(this, &Game::Hide);
    Events::AfterGenerationPreReset.Unsubscribe(this, &Game::Hide);
}

void Game::Click_Replay() {
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
}

void Game::AnimatePickUp(Vector3 position) {
    InfoText* info = PoolsManager::RetrieveElement<InfoText>();
    if (!info) return;
    info->SetText("+1");
    info->SetParent(&GetTransform());
    // Must come after SetParent and before the animation, because AnimateTranslateFade computes
    // its end point from the anchored position it finds at the call.
    info->SetPosition(GetRectWorldSpacePositionFromWorldSpacePoint(position));
    info->AnimateTranslateFade();
}

}  // namespace lh
