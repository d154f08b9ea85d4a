/*
 * Reads and replays animation states through the Extensions helpers on an Animator with two
 * looping states. Time moves only through explicit Advance calls, so the normalized times are
 * exact and no engine loop is needed.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/utils/AnimatorExtensions.h"

namespace lh {
namespace {

namespace X = Extensions;

// The world is made current before an entity is created in it. The animator is given the address
// of controller_, so the controller must stay alive as long as the animator is used.
class AnimatorExtensions : public ::testing::Test {
protected:
    void SetUp() override {
        world_.MakeCurrent();
        controller_.states = {{"Idle", "idle_clip", 2.0f, true, 1.0f}, {"Run", "run_clip", 1.0f, true, 1.0f}};
        animator_ = Entity::Create("hero")->AddComponent<Animator>();
        animator_->SetController(&controller_);
    }

    World world_;
    AnimatorController controller_;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorExtensions, ReadsTheCurrentClipAndTime) {
    EXPECT_EQ(X::GetCurrentAnimationName(*animator_), "idle_clip");
    animator_->Advance(3.0f);  // a 2 s looping clip: one and a half passes
    EXPECT_FLOAT_EQ(X::GetNormalizedTime(*animator_, 0), 1.5f);
    animator_->Play("Run", 0, 0);
    EXPECT_EQ(X::GetCurrentAnimationName(*animator_), "run_clip");
}

TEST_F(AnimatorExtensions, ReplaysTheCurrentStateFromAGivenTime) {
    animator_->Play("Run", 0, 0);
    animator_->Advance(0.5f);
    // Run had reached 0.5 of its 1 s clip; the replay moves it back to 0.25 without changing
    // state.
    X::PlayAtNormalizedTime(*animator_, 0.25f);
    EXPECT_EQ(X::GetCurrentAnimationName(*animator_), "run_clip");  // still the same state
    EXPECT_FLOAT_EQ(X::GetNormalizedTime(*animator_, 0), 0.25f);
}

TEST_F(AnimatorExtensions, NoClipIsReportedByName) {
    CapturingLogSink log;
    Animator* bare = Entity::Create("statue")->AddComponent<Animator>();
    EXPECT_EQ(X::GetCurrentAnimationName(*bare), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "statue"), 1);
}

}  // namespace
}  // namespace lh
