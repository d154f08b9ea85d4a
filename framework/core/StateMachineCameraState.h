#pragma once
// One pose of a state-machine camera rig, with the timing and easing of the move into it.
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"

namespace lh {

struct StateMachineCameraState {
    /// Target local position of the rig.
    Vector3 localPosition;
    /// Target local rotation of the rig, Euler degrees.
    Vector3 localRotation;
    /// Target field of view, degrees; 0 leaves the field of view as it is.
    float fov = 0.0f;
    /// Seconds before the move starts.
    float delay = 0.0f;
    /// Seconds the move takes.
    float duration = 0.0f;
    Ease ease = Ease::Unset;
};

}  // namespace lh
