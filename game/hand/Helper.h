#pragma once
// Helper: level-editing operations on a template's direct children (no game code calls them).
#include "framework/core/Base.h"

namespace lh {

class Helper : public Base {
public:
    /// World units.
    float deviation = 0.5f;

    /// Every direct child's world yaw becomes a random whole number of degrees in [0, 359].
    void RotateAllChildren();
    /// Every direct child moves by (r1, 0, r2), each random in [−deviation, deviation].
    void RandomDeviation();
};

}  // namespace lh
