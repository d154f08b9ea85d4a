#pragma once
// HandProbeMount: carries the hand's obstacle probe. Each frame its object goes to the tip, raised
// by `height`, facing the tip's heading with the pitch taken out, so that a tip bending down to
// the table never mistakes the table for an obstacle ahead.
#include "engine/scene/Ref.h"
#include "framework/core/Base.h"
#include "game/hand/Hand.h"

namespace lh {

class HandProbeMount : public Base {
public:
    Ref<Hand> hand;
    /// World units above the tip.
    float height = 0.3f;

protected:
    void OnFrame() override;
};

}  // namespace lh
