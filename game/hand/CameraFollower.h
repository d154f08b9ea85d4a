#pragma once
// CameraFollower: keeps the rig over the hand, aiming between the centre of the hand model's
// world bounds (posLerp 0) and a target point (posLerp 1), in the frame, late or physics update.
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSettings.h"
#include "framework/core/Base.h"

namespace lh {

class CameraFollower : public Base {
public:
    Ref<Transform> target;
    /// The hand's visible model.
    Ref<Renderer> handRenderer;
    /// 0: the model's centre; 1: the target; clamped.
    float posLerp = 0.5f;
    /// When the rig moves (Normal, Late, Fixed; Manual: never).
    UpdatePhase updateType = UpdatePhase::Late;
    bool useLerp = true;
    /// Per-axis approach rates, per second.
    Vector3 lerp{5.0f, 5.0f, 5.0f};

    Vector3 GetTargetPosition() const;
    void UpdatePosition(const Vector3& targetPos, float deltaTime);

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace lh
