/*
 * Shows, pulses and freezes the warning purely in response to events, with the looping scale
 * sequence as the only thing left running between them.
 */
#include "game/flow/TimeElapseWarning.h"

#include "framework/core/Events.h"

namespace lh {

void TimeElapseWarning::OnCreate() {
    Base::OnCreate();
    Events::AfterGenerationReset.Subscribe(this, &TimeElapseWarning::ResetWarning);
    Events::TimeAlmostElapseWarning.Subscribe(this, &TimeElapseWarning::OnTimeAlmostElapseWarning);
    Events::GameSucceed.Subscribe(this, &TimeElapseWarning::StopAnimate);
    Events::GameLosed.Subscribe(this, &TimeElapseWarning::StopAnimate);
}

void TimeElapseWarning::OnDestroy() {
    Events::AfterGenerationReset.Unsubscribe(this, &TimeElapseWarning::ResetWarning);
    Events::TimeAlmostElapseWarning.Unsubscribe(this, &TimeElapseWarning::OnTimeAlmostElapseWarning);
    Events::GameSucceed.Unsubscribe(this, &TimeElapseWarning::StopAnimate);
    Events::GameLosed.Unsubscribe(this, &TimeElapseWarning::StopAnimate);
    Base::OnDestroy();
}

void TimeElapseWarning::ResetWarning() {
    // The pulse has to end first; a running one would overwrite the scale set next.
    KillSequences(false);
    SetScale(1.0f);
    Deactivate();
}

void TimeElapseWarning::OnTimeAlmostElapseWarning() {
    Activate();
    Animate();
}

void TimeElapseWarning::Animate() {
    // One pulse takes 0.15 + 0.15 = 0.3 seconds and ends at scale 1, so repeats join smoothly. A
    // loop count of -1 repeats it until the sequences are killed.
    Sequence({Scale(1.3f, 0.15f).SetEase(Ease::InSine), Scale(1.0f, 0.15f).SetEase(Ease::InSine)}).SetLoops(-1);
}

void TimeElapseWarning::StopAnimate() { KillSequences(false); }

}  // namespace lh
