/*
 * Judges the device by its screen's aspect ratio alone.
 */
#include "framework/core/TovrikDeviceManagment.h"

#include "engine/core/Application.h"

namespace lh {

bool TovrikDeviceManagment::IsTablet() {
    if (Screen::Width() <= 0 || Screen::Height() <= 0) return false;
    // Without the casts, integer division would give 0 for portrait screens.
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) > 0.7f;
}

}  // namespace lh
