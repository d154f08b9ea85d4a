/*
 * Copies the time manager's global progress into a bar on each elapsed-time event, listening from
 * creation until destruction.
 */
#include "game/screens/TimeProgress.h"

#include "framework/core/Events.h"
#include "game/flow/TimeManager.h"

namespace lh {

void TimeProgress::OnCreate() {
    Base::OnCreate();
    Events::ElapsedTimeChanged.Subscribe(this, &TimeProgress::OnElapsedTimeChanged);
}

void TimeProgress::OnDestroy() {
    Events::ElapsedTimeChanged.Unsubscribe(this, &TimeProgress::OnElapsedTimeChanged);
    Base::OnDestroy();
}

void TimeProgress::UpdateInfo() {
    TimeManager* time = TimeManager::GetInstance();
    IProgressBar* bar = progressBar.Get();
    // With either the manager or the bar missing, nothing is written.
    if (time && bar) bar->SetProgress(time->GetGlobalElapsedProgress01());
}

}  // namespace lh
