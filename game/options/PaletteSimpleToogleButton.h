#pragma once
// PaletteSimpleToogleButton: the colour-blind palette switch as a SimpleToogleButton, beside the
// sound and vibration switches. It shows the stored choice (off when there is no manager) and a
// tap flips it, then asks for a rigid tap and a click sound.
#include "framework/ui/SimpleToogleButton.h"

namespace lh {

class PaletteSimpleToogleButton : public SimpleToogleButton {
public:
    bool IsToogleOn() override;
    void OnToogle() override;
};

}  // namespace lh
