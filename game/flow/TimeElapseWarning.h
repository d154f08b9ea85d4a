#pragma once
// The warning sign of the countdown: hidden at every reset, shown and pulsing from the warning
// on, frozen where it is when the attempt ends. Its object must be active in the content so
// that it is created and listening; the first reset hides it.
#include "framework/core/Base.h"

namespace lh {

class TimeElapseWarning : public Base {
public:
    void ResetWarning();
    void OnTimeAlmostElapseWarning();
    void StopAnimate();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Animate();
};

}  // namespace lh
