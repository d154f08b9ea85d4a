#pragma once
// The level's progress as the rectangle's width between `startWidth` and `endWidth`.
#include "game/screens/IGameProgressBar.h"
#include "game/screens/ProgressBarWidthChange.h"

namespace lh {

class GameProgressBarWidthChange : public IGameProgressBar {
public:
    float startWidth = 0;
    float endWidth = 100;

    float GetProgress() override { return ProgressForWidth(startWidth, endWidth, GetRectWidth()); }
    void SetProgress(float progress) override { SetRectWidth(WidthForProgress(startWidth, endWidth, progress)); }
};

}  // namespace lh
