#include "game/screens/ProgressBarWidthChange.h"

#include "framework/utils/Extensions.h"

namespace lh {

float WidthForProgress(float startWidth, float endWidth, float progress) {
    return startWidth + (endWidth - startWidth) * progress;
}

float ProgressForWidth(float startWidth, float endWidth, float width) {
    // Equal limits would divide by zero and hand out a NaN that poisons every later tween.
    if (endWidth == startWidth) return 0.0f;
    return Extensions::Remap(width, startWidth, endWidth, 0.0f, 1.0f);
}

float ProgressBarWidthChange::GetProgress() { return ProgressForWidth(startWidth, endWidth, GetRectWidth()); }

void ProgressBarWidthChange::SetProgress(float progress) {
    SetRectWidth(WidthForProgress(startWidth, endWidth, progress));
}

}  // namespace lh
