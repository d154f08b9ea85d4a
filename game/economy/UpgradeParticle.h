#pragma once
// UpgradeParticle: the pooled burst a bought upgrade plays at the hand's tip. Its look is the
// template's particle system; it returns to its pool when that system's duration has passed.
#include "engine/core/Vector3.h"
#include "framework/core/AutoReturnablePoolableParticle.h"

namespace lh {

class UpgradeParticle : public AutoReturnablePoolableParticle {
public:
    /// How far the burst sits in front of the tip (+z, world units), so that it shows over
    /// the hand model rather than inside it.
    static constexpr float kTipOffsetZ = 0.68f;

    /// Takes a burst from the pool, placed at `tip` + (0, 0, kTipOffsetZ) before it is
    /// activated, and plays it. A missing pool is logged, not thrown: the purchase it
    /// decorates has already happened and must still be announced.
    static void PlayAt(const Vector3& tip);
    /// PlayAt the world position of the HandEnd; nothing when the scene has no hand tip.
    static void PlayAtHandTip();
};

}  // namespace lh
