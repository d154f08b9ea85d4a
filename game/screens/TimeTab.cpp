/*
 * Shows the tab after each generation reset and refreshes its bar immediately, without waiting for
 * the next elapsed-time event.
 */
#include "game/screens/TimeTab.h"

#include "framework/core/Events.h"

namespace lh {

void TimeTab::Subscribe() { Events::AfterGenerationReset.Subscribe(this, &TimeTab::OnAfterGenerationReset); }

void TimeTab::Unsubscribe() {
    Events::AfterGenerationReset.Unsubscribe(this, &TimeTab::OnAfterGenerationReset);
}

void TimeTab::OnAfterGenerationReset() {
    Show();
    if (TimeProgress* progress = timeProgress.Get()) progress->UpdateInfo();
}

}  // namespace lh
