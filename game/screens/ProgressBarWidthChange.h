#pragma once
// A bar drawn as its rectangle's width between `startWidth` (progress 0) and `endWidth`
// (progress 1). Not clamped: 1.2 draws past the end and reads back as 1.2.
#include "game/screens/IProgressBar.h"

namespace lh {

class ProgressBarWidthChange : public IProgressBar {
public:
    float startWidth = 0;
    float endWidth = 100;

    float GetProgress() override;
    void SetProgress(float progress) override;
};

/// The width rule both width bars share.
float WidthForProgress(float startWidth, float endWidth, float progress);
/// Its inverse; 0 when the two widths are equal (the bar cannot tell progress apart then).
float ProgressForWidth(float startWidth, float endWidth, float width);

}  // namespace lh
