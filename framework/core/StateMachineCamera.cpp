/*
 * Moves the rig, and the field of view of one shared camera, between poses. Jumps and timed moves
 * first kill the rig's running sequences, so two moves never compete. A timed move waits out its
 * delay in one sequence, whose callback then starts parallel sequences for field of view, position
 * and rotation. The two blending methods take a share instead of a time and start no tweens.
 */
#include "framework/core/StateMachineCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

namespace lh {

void StateMachineCamera::OnCreate() {
    Base::OnCreate();
    // Shared by all rigs: the latest one created replaces the camera, with none if it finds none.
    s_camera = GetComponentInChildren<Camera>(true);
}

void StateMachineCamera::ChangeStateInstantly(const StateMachineCameraState& state) {
    KillSequences(false);
    if (state.fov != 0.0f) {
        if (Camera* camera = GetCamera())
            camera->fieldOfView = state.fov;
        else
            Log::Error("StateMachineCamera: no camera for the field of view of " + GetEntity().Name(), this);
    }
    SetLocalPosition(state.localPosition);
    SetLocalRotation(state.localRotation);
}

void StateMachineCamera::ChangeState(const StateMachineCameraState& state) { StartMove(state, nullptr); }

void StateMachineCamera::ChangeState(const StateMachineCameraState& state, std::function<void()> onFinish) {
    StartMove(state, std::move(onFinish));
}

void StateMachineCamera::StartMove(const StateMachineCameraState& state, std::function<void()> onFinish) {
    KillSequences(false);
    // Copied because the callback runs after this call has returned, when the caller's state may
    // be gone.
    const StateMachineCameraState target = state;
    Sequence({Delay(target.delay), OnFinish([this, target, finish = std::move(onFinish)] {
                  if (target.fov != 0.0f) {
                      // Looked up after the delay, so a rig created in the meantime decides which
                      // camera is tweened.
                      if (Camera* camera = GetCamera())
                          Sequence({Tween::FieldOfViewTo(*camera, target.fov, target.duration).SetEase(target.ease)})
                              .SetUpdate(updateType);
                      else
                          Log::Error("StateMachineCamera: no camera for the field of view of " +
                                         GetEntity().Name(),
                                     this);
                  }
                  Sequence({MoveLocal(target.localPosition, target.duration).SetEase(target.ease)})
                      .SetUpdate(updateType);
                  // Position and rotation share one duration, so hanging the callback on the
                  // rotation alone is enough to report it once.
                  if (finish)
                      Sequence({RotateLocal(target.localRotation, target.duration).SetEase(target.ease),
                                OnFinish(finish)})
                          .SetUpdate(updateType);
                  else
                      Sequence({RotateLocal(target.localRotation, target.duration).SetEase(target.ease)})
                          .SetUpdate(updateType);
              })});
}

void StateMachineCamera::LerpToState(const StateMachineCameraState& state, float lerp) {
    const float t = Mathf::Clamp01(lerp);
    // Starts from the current pose, so repeated calls close in on the target: with lerp 0.5, a
    // position going from 0 to 10 reads 5, then 7.5.
    SetLocalPosition(Vector3::Lerp(GetLocalPosition(), state.localPosition, t));
    SetLocalRotation(Quaternion::Slerp(GetLocalRotation(), Quaternion::Euler(state.localRotation), t));
    if (Camera* camera = GetCamera()) camera->fieldOfView = Mathf::Lerp(camera->fieldOfView, state.fov, t);
}

StateMachineCameraState StateMachineCamera::CalculateTransitionState(const StateMachineCameraState& state1,
                                                                     const StateMachineCameraState& state2,
                                                                     float transition) {
    const float t = Mathf::Clamp01(transition);
    StateMachineCameraState out;
    out.localPosition = Vector3::Lerp(state1.localPosition, state2.localPosition, t);
    // Blended as quaternions because Euler numbers wrap: a plain Lerp from 350 to 10 degrees would
    // pass through 180.
    out.localRotation = Quaternion::Slerp(Quaternion::Euler(state1.localRotation),
                                          Quaternion::Euler(state2.localRotation), t)
                            .EulerAngles();
    out.fov = Mathf::Lerp(state1.fov, state2.fov, t);
    return out;
}

}  // namespace lh
