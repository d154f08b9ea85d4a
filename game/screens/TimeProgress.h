#pragma once
// A bar of the remaining time, measured against the longest time any time upgrade gives, so a
// better upgrade shows a fuller bar.
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"
#include "game/screens/IProgressBar.h"

namespace lh {

class TimeProgress : public Base {
public:
    Ref<IProgressBar> progressBar;

    void OnElapsedTimeChanged() { UpdateInfo(); }
    void UpdateInfo();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace lh
