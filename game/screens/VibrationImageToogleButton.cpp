/*
 * Answers the button's state from the vibration manager at each query and forwards taps to it,
 * storing nothing here.
 */
#include "game/screens/VibrationImageToogleButton.h"

#include "engine/core/Log.h"
#include "framework/core/Events.h"
#include "game/feedback/VibrationManager.h"

namespace lh {

bool VibrationImageToogleButton::IsToogleOn() {
    const VibrationManager* manager = VibrationManager::GetInstance();
    return manager != nullptr && manager->IsVibrationEnabled();
}

void VibrationImageToogleButton::OnToogle() {
    VibrationManager* manager = VibrationManager::GetInstance();
    // Returning here skips the feedback requests too, so a tap that flipped nothing is only
    // logged.
    if (manager == nullptr) {
        Log::Error("VibrationImageToogleButton \"" + Name() + "\" found no VibrationManager to switch", this);
        return;
    }
    manager->ToogleVibration();
    Events::RequestRigidVibration.Call();
    Events::RequestClickSound.Call();
}

}  // namespace lh
