#pragma once
// CameraMoveAway: pulls its object back along local −z as the hand grows beyond its minimum
// length. It takes the hand from the player manager on every level reset.
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"
#include "game/hand/Hand.h"
#include "game/hand/MainCameraSettings.h"

namespace lh {

class CameraMoveAway : public Base {
public:
    Ref<Hand> hand;
    const MainCameraSettings* settings = nullptr;

    void OnAfterGenerationPostReset();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;
};

}  // namespace lh
