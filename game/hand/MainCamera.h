#pragma once
// MainCamera: the game's state-machine camera. It jumps to the start pose on every level reset
// and moves to the game pose when the game starts; it stays in the game pose through the outcome.
#include "framework/core/StateMachineCamera.h"
#include "game/hand/MainCameraSettings.h"

namespace lh {

class MainCamera : public StateMachineCamera {
public:
    /// Taken from the settings registry when created.
    const MainCameraSettings* settings = nullptr;

    void OnReset();
    void OnGameStarted();
    void OnGameSucceed() {}
    void OnGameLosed() {}

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace lh
