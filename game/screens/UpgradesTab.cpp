/*
 * Keeps three upgrade buttons bound to their managers and up to date. Each showing hands every
 * button its manager and then refreshes it, while a coin change only refreshes, using the manager
 * already set. Each reference is tested separately, so one missing button leaves the others
 * working.
 */
#include "game/screens/UpgradesTab.h"

#include "framework/core/Events.h"
#include "game/economy/CrusherUpgradeManager.h"
#include "game/economy/HandLengthUpgradeManager.h"
#include "game/economy/TimeUpgradeManager.h"

namespace lh {

void UpgradesTab::Subscribe() {
    Events::AfterGenerationReset.Subscribe(this, &UpgradesTab::Show);
    Events::GameStarted.Subscribe(this, &UpgradesTab::Hide);
    Events::CoinsCountChanged.Subscribe(this, &UpgradesTab::OnCoinsCountChanged);
}

void UpgradesTab::Unsubscribe() {
    // The tab lives as long as the canvas; this only runs when the canvas itself goes.
    Events::AfterGenerationReset.Unsubscribe(this, &UpgradesTab::Show);
    Events::GameStarted.Unsubscribe(this, &UpgradesTab::Hide);
    Events::CoinsCountChanged.Unsubscribe(this, &UpgradesTab::OnCoinsCountChanged);
}

void UpgradesTab::OnStartShowing() {
    if (TimeUpgradeButton* b = timeUpgradeButton.Get()) {
        // The manager is set before UpdateInfo so that this refresh already has it; the lookup is
        // repeated at every showing.
        b->SetUpgradeManager(TimeUpgradeManager::GetInstance());
        b->UpdateInfo();
    }
    if (HandLengthUpgradeButton* b = handLengthUpgradeButton.Get()) {
        b->SetUpgradeManager(HandLengthUpgradeManager::GetInstance());
        b->UpdateInfo();
    }
    if (CrusherUpgradeButton* b = crusherUpgradeButton.Get()) {
        b->SetUpgradeManager(CrusherUpgradeManager::GetInstance());
        b->UpdateInfo();
    }
}

// The event passes no argument saying what changed, so all three buttons are refreshed.
void UpgradesTab::OnCoinsCountChanged() {
    if (TimeUpgradeButton* b = timeUpgradeButton.Get()) b->UpdateInfo();
    if (HandLengthUpgradeButton* b = handLengthUpgradeButton.Get()) b->UpdateInfo();
    if (CrusherUpgradeButton* b = crusherUpgradeButton.Get()) b->UpdateInfo();
}

}  // namespace lh
