/*
 * Turns both of its events into the same reset request and keeps no state between them.
 */
#include "game/flow/SplashStandIn.h"

#include "framework/core/Events.h"

namespace lh {

// Subscription must precede SceneLoaded; if that event came first, no reset would be requested for
// it.
void SplashStandIn::OnCreate() {
    Events::SceneLoaded.Subscribe(this, &SplashStandIn::OnSceneLoaded);
    Events::RequestSplash.Subscribe(this, &SplashStandIn::OnRequestSplash);
}

void SplashStandIn::OnDestroy() {
    Events::SceneLoaded.Unsubscribe(this, &SplashStandIn::OnSceneLoaded);
    Events::RequestSplash.Unsubscribe(this, &SplashStandIn::OnRequestSplash);
}

void SplashStandIn::OnSceneLoaded() { Events::RequestForceReset.Call(); }

void SplashStandIn::OnRequestSplash() { Events::RequestForceReset.Call(); }

}  // namespace lh
