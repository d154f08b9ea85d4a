#pragma once
// HandLengthUpgradeButton: the hand length upgrade's button on the upgrades tab.
#include "game/screens/IUpgradeButton.h"

namespace lh {

class HandLengthUpgradeButton : public IUpgradeButton<float> {};

}  // namespace lh
