/*
 * Places the object on the hand's tip each frame, facing along the rope, and rolls its model
 * according to how far that facing turned since the last frame. The follow step must come first,
 * since the tilt compares the new facing with the stored one.
 */
#include "game/hand/HandEnd.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "framework/core/Events.h"

namespace lh {

void HandEnd::OnCreate() {
    BaseSingleton<HandEnd>::OnCreate();
    previousForwardDirection = GetTransform().Forward();
}

void HandEnd::OnStart() {
    Events::AfterGenerationReset.Subscribe(this, &HandEnd::OnAfterGenerationReset);
    subscribed_ = true;
}

void HandEnd::OnDestroy() {
    // The object can be destroyed before OnStart has subscribed it.
    if (subscribed_) Events::AfterGenerationReset.Unsubscribe(this, &HandEnd::OnAfterGenerationReset);
    BaseSingleton<HandEnd>::OnDestroy();
}

void HandEnd::OnFrame() {
    FollowSplineEnd();
    UpdateTilt();
}

void HandEnd::FollowSplineEnd() {
    const Hand* h = hand.Get();
    if (!h || h->GetHandPointsCount() == 0) return;
    SetPosition(h->GetHandPointPosition(0));
    const Vector3 heading = h->GetHandEndDirection();
    // A degenerate heading (two points on top of each other) keeps the last facing.
    if (heading.SqrMagnitude() > 1e-12f) GetTransform().SetForward(heading);
}

void HandEnd::UpdateTilt() {
    Vector3 f = GetTransform().Forward();
    f.y = 0.0f;
    Vector3 p = previousForwardDirection;
    p.y = 0.0f;
    // Height is dropped so that only turning about the vertical axis tilts the model, not pitching
    // up or down.
    const float a = Vector3::SignedAngle(f.Normalized(), p.Normalized(), Vector3::Up());
    previousTiltAngle = Mathf::Lerp(previousTiltAngle, -a, tiltLerp * Time::DeltaTime());
    if (Transform* model = rotatableModel.Get())
        model->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, previousTiltAngle * tiltAngleMultiplier));
    previousForwardDirection = GetTransform().Forward();
}

void HandEnd::OnAfterGenerationReset() {
    FollowSplineEnd();
    // The tip may have jumped in the reset; storing its new facing keeps that jump from counting
    // as a turn in the next frame.
    previousForwardDirection = GetTransform().Forward();
    if (Transform* model = rotatableModel.Get()) model->SetLocalRotation(Quaternion::Identity());
}

}  // namespace lh
