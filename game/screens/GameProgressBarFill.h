#pragma once
// The level's progress as the fill amount of the image on its own object.
#include "game/screens/IGameProgressBar.h"

namespace lh {

class GameProgressBarFill : public IGameProgressBar {
public:
    float GetProgress() override { return GetFillAmount(); }
    void SetProgress(float progress) override { SetFillAmount(progress); }
};

}  // namespace lh
