#pragma once
// A bar drawn as the fill amount of the image on its own object (the image clamps to [0, 1]).
#include "game/screens/IProgressBar.h"

namespace lh {

class ProgressBarFill : public IProgressBar {
public:
    float GetProgress() override { return GetFillAmount(); }
    void SetProgress(float progress) override { SetFillAmount(progress); }
};

}  // namespace lh
