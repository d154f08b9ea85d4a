#pragma once
// IGameProgressBar: a bar that shows the level's progress by itself, every frame, and can slide
// down into its resting place each time it appears.
#include "game/screens/IProgressBar.h"

namespace lh {

class IGameProgressBar : public IProgressBar {
public:
    /// Slide in from anchored y 80 whenever enabled.
    bool animateTraslateShow = false;

    void AnimateTranslateShow();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    float startPositionY = 0;
};

}  // namespace lh
