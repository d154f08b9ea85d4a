#pragma once
// A pose of the game camera. `saveState` is an edit-time request to capture the scene camera's
// current pose into the state; the running game never reads it.
#include "framework/core/StateMachineCameraState.h"

namespace lh {

struct MainCameraState : StateMachineCameraState {
    bool saveState = false;
};

}  // namespace lh
