/*
 * Paints each listed graphic in the colour of the current state; a reset runs the base class's
 * part first, so that the state's colours go on last.
 */
#include "framework/ui/InactiveButtonColor.h"

#include "engine/ui/Graphic.h"

namespace lh {

void InactiveButtonColor::SetIsButtonActivated(bool isActivated) {
    isButtonActivated = isActivated;
    for (const StateDependableGraphic& entry : graphics)
        if (Graphic* g = entry.graphic.Get()) g->color = isActivated ? entry.activeColor : entry.inactiveColor;
}

void InactiveButtonColor::ResetButton() {
    ButtonColor::ResetButton();
    SetIsButtonActivated(isButtonActivated);
}

}  // namespace lh
