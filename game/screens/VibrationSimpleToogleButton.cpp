/*
 * Connects the button to the vibration manager, which alone holds the switch, so the state is
 * looked up on each query.
 */
#include "game/screens/VibrationSimpleToogleButton.h"

#include "engine/core/Log.h"
#include "framework/core/Events.h"
#include "game/feedback/VibrationManager.h"

namespace lh {

bool VibrationSimpleToogleButton::IsToogleOn() {
    const VibrationManager* manager = VibrationManager::GetInstance();
    return manager != nullptr && manager->IsVibrationEnabled();
}

void VibrationSimpleToogleButton::OnToogle() {
    VibrationManager* manager = VibrationManager::GetInstance();
    if (manager == nullptr) {
        Log::Error("VibrationSimpleToogleButton \"" + Name() + "\" found no VibrationManager to switch",
                   this);
        return;
    }
    manager->ToogleVibration();
    // Requested after the flip, so this vibration is asked for under the new setting.
    Events::RequestRigidVibration.Call();
    Events::RequestClickSound.Call();
}

}  // namespace lh
