/*
 * Reads the button's state from the sound manager at each query instead of storing a copy, and
 * passes taps on to it.
 */
#include "game/screens/SoundSimpleToogleButton.h"

#include "engine/core/Log.h"
#include "framework/core/Events.h"
#include "game/feedback/ISoundManager.h"

namespace lh {

bool SoundSimpleToogleButton::IsToogleOn() {
    const ISoundManager* manager = ISoundManager::GetInstance();
    return manager != nullptr && manager->IsEnabled();
}

void SoundSimpleToogleButton::OnToogle() {
    ISoundManager* manager = ISoundManager::GetInstance();
    if (manager == nullptr) {
        Log::Error("SoundSimpleToogleButton \"" + Name() + "\" found no ISoundManager to switch", this);
        return;
    }
    // The flip comes first, so the click request below meets the new setting.
    manager->ToogleSound();
    Events::RequestRigidVibration.Call();
    Events::RequestClickSound.Call();
}

}  // namespace lh
