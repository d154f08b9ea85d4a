#pragma once
// StateMachineCamera: a camera rig moved between a few fixed poses (StateMachineCameraState).
// The rig object carries it; the camera sits on the rig or a child, and field-of-view changes
// go to that camera. A move is the rig's own tracked sequences: starting a new one, a jump, or
// disabling the rig stops the running move where it is.
#include <functional>

#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenSettings.h"
#include "framework/core/Base.h"
#include "framework/core/StateMachineCameraState.h"

namespace lh {

class StateMachineCamera : public Base {
public:
    /// The phase the move tweens advance in (the delay before them runs in the rig's default).
    UpdatePhase updateType = UpdatePhase::Normal;

    /// The camera found when the most recent rig was created; nullptr when it had none.
    static Camera* GetCamera() { return s_camera.Get(); }

    /// Jumps to the pose at once.
    virtual void ChangeStateInstantly(const StateMachineCameraState& state);
    /// Moves to the pose after its delay, over its duration, with its ease.
    virtual void ChangeState(const StateMachineCameraState& state);
    /// The same, then calls `onFinish` when the rotation has arrived (never if killed first).
    virtual void ChangeState(const StateMachineCameraState& state, std::function<void()> onFinish);
    /// Moves the share `lerp` (clamped to [0, 1]) of the way to the pose at once.
    virtual void LerpToState(const StateMachineCameraState& state, float lerp);
    /// A pose between two poses; delay, duration and ease stay unset.
    virtual StateMachineCameraState CalculateTransitionState(const StateMachineCameraState& state1,
                                                             const StateMachineCameraState& state2,
                                                             float transition);

protected:
    void OnCreate() override;

private:
    void StartMove(const StateMachineCameraState& state, std::function<void()> onFinish);
    static inline Ref<Camera> s_camera;
    static inline const EngineEndReset engineEndReset_{s_camera};
};

}  // namespace lh
