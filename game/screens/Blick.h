#pragma once
// Blick: a light streak that sweeps across a button from `fromX` to `toX` again and again while
// enabled, waiting `startDelay` before the first sweep and `delay` after each.
#include "framework/core/Base.h"

namespace lh {

class Blick : public Base {
public:
    float fromX = -300;
    float toX = 300;
    /// Seconds of one sweep.
    float time = 0.5f;
    float startDelay = 0.5f;
    float delay = 2.0f;

protected:
    void OnEnable() override;

private:
    void Sweep();
};

}  // namespace lh
