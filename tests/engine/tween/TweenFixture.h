#pragma once
// A world and a tween engine of their own, stepped frame by frame with a fixed delta.
// Deltas of 1/4 and 1/8 s are exact in binary, so expected values are exact too.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

namespace lh::test {

class TweenFixture : public ::testing::Test {
protected:
    explicit TweenFixture(const TweenSettings& settings = {}) : engine_(settings) {
        world_.MakeCurrent();
        engine_.MakeCurrent();
        Time::Reset();
    }

    /// `frames` normal-phase updates of `dt` seconds, scaled and unscaled alike.
    void Step(int frames = 1, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) engine_.Update(UpdatePhase::Normal, dt, dt);
    }
    /// One frame as the engine loop makes it: the clock, then the normal phase.
    void StepClock(float unscaledDelta) {
        Time::BeginFrame(unscaledDelta);
        engine_.Update(UpdatePhase::Normal, Time::DeltaTime(), Time::UnscaledDeltaTime());
    }
    Transform& NewTransform(const char* name = "t", Vector3 position = {}) {
        Entity* e = Entity::Create(name);
        e->GetTransform().SetLocalPosition(position);
        return e->GetTransform();
    }
    RectTransform& NewRect(const char* name = "r") {
        Entity* e = Entity::Create(name, {.rect = true});
        return *e->GetRectTransform();
    }
    int Errors() const { return log_.Count(LogLevel::Error); }
    int Warnings() const { return log_.Count(LogLevel::Warning); }

    CapturingLogSink log_;
    World world_;
    TweenEngine engine_;
};

}  // namespace lh::test
