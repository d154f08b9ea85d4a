#include "game/feedback/SoundManager.h"

#include "framework/core/Events.h"

namespace lh {

void SoundManager::OnCreate() {
    ISoundManager::OnCreate();
    Events::RequestClickSound.Subscribe(this, &SoundManager::OnRequestClickSound);
    Events::RequestSuccessSound.Subscribe(this, &SoundManager::OnRequestSuccessSound);
    Events::RequestCoinCountChangedSound.Subscribe(this, &SoundManager::OnRequestCoinCountChangedSound);
}

void SoundManager::OnDestroy() {
    // The scene-long manager of a running game never gets here; a test or a reloaded scene
    // must not leave handlers bound to a dead object.
    Events::RequestClickSound.Unsubscribe(this, &SoundManager::OnRequestClickSound);
    Events::RequestSuccessSound.Unsubscribe(this, &SoundManager::OnRequestSuccessSound);
    Events::RequestCoinCountChangedSound.Unsubscribe(this, &SoundManager::OnRequestCoinCountChangedSound);
    ISoundManager::OnDestroy();
}

}  // namespace lh
