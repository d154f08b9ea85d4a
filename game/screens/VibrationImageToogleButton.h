#pragma once
// VibrationImageToogleButton: the vibration switch as an ImageToogleButton. It shows the stored switch (off
// when there is no manager) and a tap flips it, then asks for a rigid tap and a click sound — after the flip,
// so switching sound on is heard and switching it off is silent.
#include "framework/ui/ImageToogleButton.h"

namespace lh {

class VibrationImageToogleButton : public ImageToogleButton {
public:
    bool IsToogleOn() override;
    void OnToogle() override;
};

}  // namespace lh
