#pragma once
// HandEnd: the visible tip of the hand. Every frame it sits on the rope's first point, faces the
// rope's heading, and banks its model into turns by the change of heading since the last frame.
#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "framework/core/BaseSingleton.h"
#include "game/hand/Hand.h"

namespace lh {

class HandEnd : public BaseSingleton<HandEnd> {
public:
    /// Per second: how fast the bank follows the turning.
    float tiltLerp = 5.0f;
    /// Bank degrees per degree of smoothed turning.
    float tiltAngleMultiplier = 1.0f;
    Ref<Hand> hand;
    /// The child model that banks.
    Ref<Transform> rotatableModel;
    /// Smoothed turning angle, degrees.
    float previousTiltAngle = 0.0f;
    Vector3 previousForwardDirection{0.0f, 0.0f, 1.0f};

    void FollowSplineEnd();
    void UpdateTilt();
    void OnAfterGenerationReset();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

}  // namespace lh
