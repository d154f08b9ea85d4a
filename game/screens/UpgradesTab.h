#pragma once
// UpgradesTab: the start screen's three upgrade buttons. Shown at every reset, hidden when the
// game starts; every coin change refreshes the buttons, shown or not, so that they are current
// at the next reset.
#include "engine/scene/Ref.h"
#include "framework/ui/CanvasElement.h"
#include "game/screens/CrusherUpgradeButton.h"
#include "game/screens/HandLengthUpgradeButton.h"
#include "game/screens/TimeUpgradeButton.h"

namespace lh {

class UpgradesTab : public CanvasElement {
public:
    Ref<TimeUpgradeButton> timeUpgradeButton;
    Ref<HandLengthUpgradeButton> handLengthUpgradeButton;
    Ref<CrusherUpgradeButton> crusherUpgradeButton;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnCoinsCountChanged();

protected:
    void OnStartShowing() override;
};

}  // namespace lh
