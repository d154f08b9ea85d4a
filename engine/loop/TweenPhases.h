#pragma once
// Advances the engine's tweens in their phases: fixed in each physics step, normal after the
// per-frame hooks and routines, late after the late hooks. Manual tweens wait for the game.
#include "engine/core/Time.h"
#include "engine/loop/EngineSystem.h"
#include "engine/tween/TweenEngine.h"

namespace lh {

class TweenPhases : public EngineSystem {
public:
    explicit TweenPhases(TweenEngine& tweens) : tweens_(tweens) {}
    void FixedStep(float dt) override { tweens_.Update(UpdatePhase::Fixed, dt * Time::TimeScale(), dt); }
    void Update(float scaled, float unscaled) override {
        tweens_.Update(UpdatePhase::Normal, scaled, unscaled);
    }
    void LateUpdate(float scaled, float unscaled) override {
        tweens_.Update(UpdatePhase::Late, scaled, unscaled);
    }

private:
    TweenEngine& tweens_;
};

}  // namespace lh
