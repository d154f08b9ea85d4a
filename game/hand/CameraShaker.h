#pragma once
// CameraShaker: a local shake offset of its object, back to zero on every level reset. Nothing in
// the game shakes it yet; Shake is offered for effects.
#include "framework/core/Base.h"
#include "game/hand/MainCameraSettings.h"

namespace lh {

class CameraShaker : public Base {
public:
    const MainCameraSettings* settings = nullptr;

    void OnAfterGenerationReset();
    void Shake(const MainCameraSettings::ShakeSettings& shake);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace lh
