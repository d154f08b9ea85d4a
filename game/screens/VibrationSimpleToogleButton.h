#pragma once
// VibrationSimpleToogleButton: the vibration switch as a SimpleToogleButton. It shows the stored switch (off
// when there is no manager) and a tap flips it, then asks for a rigid tap and a click sound — after the flip,
// so switching sound on is heard and switching it off is silent.
#include "framework/ui/SimpleToogleButton.h"

namespace lh {

class VibrationSimpleToogleButton : public SimpleToogleButton {
public:
    bool IsToogleOn() override;
    void OnToogle() override;
};

}  // namespace lh
