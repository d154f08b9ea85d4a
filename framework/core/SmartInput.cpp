/*
 * Copies a control's state into InputManager, reading each getter once because reading may consume
 * state.
 */
#include "framework/core/SmartInput.h"

#include "framework/core/InputManager.h"

namespace lh {

void SmartInput::UpdateInputManagerFields() {
    InputManager::SetIsPointerDown(IsPointerDown());
    InputManager::SetIsDraging(IsDraging());
    InputManager::SetHorizontal(GetHorizontal());
    InputManager::SetVertical(GetVertical());
}

}  // namespace lh
