#pragma once
// CrusherUpgradeButton: the crusher upgrade's button on the upgrades tab.
#include "game/screens/IUpgradeButton.h"

namespace lh {

class CrusherUpgradeButton : public IUpgradeButton<int> {};

}  // namespace lh
