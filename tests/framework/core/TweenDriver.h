#pragma once
// Runs a tween engine's normal phase in the engine's frame, for tests that need tweens to
// advance while the engine steps.
#include "engine/loop/EngineSystem.h"
#include "engine/tween/TweenEngine.h"

namespace lh::test {

class TweenDriver : public EngineSystem {
public:
    explicit TweenDriver(TweenEngine& tweens) : tweens_(tweens) {}
    void Update(float scaledDelta, float unscaledDelta) override {
        tweens_.Update(UpdatePhase::Normal, scaledDelta, unscaledDelta);
    }

private:
    TweenEngine& tweens_;
};

}  // namespace lh::test
