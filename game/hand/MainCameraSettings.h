#pragma once
// The game camera's settings asset: the start and game poses and the move-away tuning.
//
//     {"asset": "MainCameraSettings", "fields": {"moveAwayDistance": 4, "stateStart": {...}}}
#include "engine/core/Vector3.h"
#include "framework/core/IAutoLoadableScriptable.h"
#include "game/hand/MainCameraState.h"

namespace lh {

class MainCameraSettings : public IAutoLoadableScriptable {
public:
    struct ShakeSettings {
        /// Seconds.
        float duration = 0.3f;
        /// World units per axis.
        Vector3 strength{0.2f, 0.2f, 0.2f};
        int vibrato = 10;
        bool fadeOut = true;
    };

    /// World units of growth beyond the minimum length at which the camera is fully pulled back.
    float moveAwayMaxHandLength = 10.0f;
    /// World units the camera is pulled back at full growth.
    float moveAwayDistance = 5.0f;
    /// Per second: the rate of approach to the pulled-back position.
    float moveAwayLerp = 2.0f;
    /// The pose on the start screen.
    MainCameraState stateStart;
    /// The pose while playing; its duration also delays the countdown.
    MainCameraState stateGame;
};

}  // namespace lh
