#pragma once
// TimeUpgradeButton: the time upgrade's button on the upgrades tab.
#include "game/screens/IUpgradeButton.h"

namespace lh {

class TimeUpgradeButton : public IUpgradeButton<float> {};

}  // namespace lh
