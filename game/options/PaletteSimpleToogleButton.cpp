/*
 * Connects the toggle button to PaletteManager, which owns the stored choice; the button keeps no
 * state of its own.
 */
#include "game/options/PaletteSimpleToogleButton.h"

#include "engine/core/Log.h"
#include "framework/core/Events.h"
#include "game/options/PaletteManager.h"

namespace lh {

bool PaletteSimpleToogleButton::IsToogleOn() {
    const PaletteManager* manager = PaletteManager::GetInstance();
    return manager != nullptr && manager->IsColorBlindPalette();
}

void PaletteSimpleToogleButton::OnToogle() {
    PaletteManager* manager = PaletteManager::GetInstance();
    // Without a manager nothing flips, so the vibration and click are skipped too and the tap
    // gives no false confirmation.
    if (manager == nullptr) {
        Log::Error("PaletteSimpleToogleButton \"" + Name() + "\" found no PaletteManager to switch", this);
        return;
    }
    manager->TooglePalette();
    Events::RequestRigidVibration.Call();
    Events::RequestClickSound.Call();
}

}  // namespace lh
