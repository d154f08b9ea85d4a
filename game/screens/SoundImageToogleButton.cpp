/*
 * Ties an on/off button to the sound manager and keeps no state of its own, so a missing manager
 * reads as off.
 */
#include "game/screens/SoundImageToogleButton.h"

#include "engine/core/Log.h"
#include "framework/core/Events.h"
#include "game/feedback/ISoundManager.h"

namespace lh {

bool SoundImageToogleButton::IsToogleOn() {
    const ISoundManager* manager = ISoundManager::GetInstance();
    return manager != nullptr && manager->IsEnabled();
}

void SoundImageToogleButton::OnToogle() {
    ISoundManager* manager = ISoundManager::GetInstance();
    // Without a manager nothing is flipped and no feedback is requested.
    if (manager == nullptr) {
        Log::Error("SoundImageToogleButton \"" + Name() + "\" found no ISoundManager to switch", this);
        return;
    }
    manager->ToogleSound();
    Events::RequestRigidVibration.Call();
    Events::RequestClickSound.Call();
}

}  // namespace lh
