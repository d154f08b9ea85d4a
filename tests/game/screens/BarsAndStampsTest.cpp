/*
 * Builds single UI objects by hand and checks how a bar turns progress into width and back, how a
 * second bar slides into place, and how a stamp appears on a win. The objects that react to being
 * enabled or to a global event are created inactive, so their fields and positions are set before
 * they first wake.
 */
#include <gtest/gtest.h>

#include "game/screens/GameProgressBarWidthChange.h"
#include "game/screens/ProgressBarWidthChange.h"
#include "game/screens/VideoStamp.h"
#include "framework/core/Events.h"
#include "framework/ui/CanvasManager.h"
#include "tests/framework/ui/UiFixture.h"

namespace lh {
namespace {

using BarsAndStampsTest = test::UiFixture;

TEST_F(BarsAndStampsTest, WidthBarMapsProgressWithoutClamping) {
    auto* bar = UiObject("Bar")->AddComponent<ProgressBarWidthChange>();
    bar->startWidth = 100;
    bar->endWidth = 300;
    // Width is start plus progress times the span: 1.2 gives 100 + 1.2 * 200 = 340, and -0.5 gives
    // 100 - 100 = 0.
    const std::pair<float, float> cases[] = {{0.0f, 100.0f}, {0.5f, 200.0f}, {1.0f, 300.0f}, {1.2f, 340.0f}, {-0.5f, 0.0f}};
    for (const auto& [progress, width] : cases) {
        bar->SetProgress(progress);
        EXPECT_FLOAT_EQ(bar->GetRectWidth(), width) << progress;
        EXPECT_FLOAT_EQ(bar->GetProgress(), progress) << progress;
    }
    // With no span left, reading progress back from the width would divide zero by zero.
    bar->endWidth = 100;
    EXPECT_EQ(bar->GetProgress(), 0.0f) << "equal limits read as no progress, not NaN";
}

TEST_F(BarsAndStampsTest, GameBarSlidesInOnEveryEnablingOnlyWhenAsked) {
    Entity* e = UiObject("GameBar", nullptr, {300, 40}, false);
    e->GetRectTransform()->SetAnchoredPosition({0, -200});
    auto* bar = e->AddComponent<GameProgressBarWidthChange>();
    e->SetActive(true);
    StepFrames(30);
    EXPECT_EQ(bar->GetAnchoredPositionY(), -200.0f) << "off: never moves";

    bar->animateTraslateShow = true;
    for (int round = 0; round < 2; ++round) {
        e->SetActive(false);
        e->SetActive(true);
        // Read before any frame runs, so enabling itself must put the bar at its starting height.
        // The second round shows that it still returns to -200 and does not drift.
        EXPECT_EQ(bar->GetAnchoredPositionY(), 80.0f);
        StepFrames(30);
        EXPECT_FLOAT_EQ(bar->GetAnchoredPositionY(), -200.0f);
    }
}

TEST_F(BarsAndStampsTest, StampRevealsItsAuthoredDimAndPopsTheStampAfterShowing) {
    Entity* s = UiObject("Stamp", nullptr, {1080, 1920}, false);  // wired before it wakes, as content is
    Entity* glow = UiObject("Glow", s);
    glow->AddComponent<Image>()->color = Color{1, 1, 1, 0.6f};
    Entity* badge = UiObject("Badge", s);
    badge->AddComponent<Image>();
    auto* stamp = s->AddComponent<VideoSuccess>();
    stamp->background = glow->AddComponent<Base>();
    stamp->stamp = badge->AddComponent<Base>();
    stamp->showTime = 0.25f;
    root_->AddComponent<CanvasManager>();
    StepFrames(1);

    Events::GameSucceed.Call();
    EXPECT_TRUE(stamp->IsShown());
    EXPECT_EQ(stamp->background->GetFade(), 0.0f);
    EXPECT_EQ(stamp->stamp->GetScaleX(), 0.0f);
    // At 60 frames a second, 15 frames are exactly the 0.25 s of showTime.
    StepFrames(15);
    EXPECT_EQ(stamp->stamp->GetScaleX(), 0.0f) << "nothing moves before showTime";
    StepFrames(60);
    // The fade ends at the 0.6 alpha the image was given, not at full opacity.
    EXPECT_NEAR(stamp->background->GetFade(), 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(stamp->stamp->GetScaleX(), 1.0f);
    Events::AfterGenerationReset.Call();
    StepFrames(2);
    EXPECT_FALSE(stamp->IsShown());
}

}  // namespace
}  // namespace lh
