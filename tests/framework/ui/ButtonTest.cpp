/*
 * Checks how the button components answer presses, taps, show animations and state changes. The
 * usual button is an object with its own hit image and a child graphic, the target, which carries
 * the look. Animations are started by direct calls and read back after some frames, while Tap is
 * used where the click itself matters. Objects are created inactive, wired and then activated,
 * because enabling already uses the wiring to set the first look. Frame counts take a frame as
 * 1/60 s, so 0.1 s is 6 frames.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/ui/ButtonColor.h"
#include "framework/ui/ButtonImage.h"
#include "framework/ui/ButtonPress.h"
#include "framework/ui/ButtonScale.h"
#include "framework/ui/InactiveButtonColor.h"
#include "framework/ui/SimpleToogleButton.h"
#include "framework/ui/ImageToogleButton.h"
#include "tests/framework/ui/UiFixture.h"

namespace lh {
namespace {

class ButtonTest : public test::UiFixture {
protected:
    // A button object with its own hit image and a child target graphic, as content lays it out.
    template <class B>
    B* MakeButton(Image** targetOut = nullptr) {
        Entity* e = UiObject("Button", nullptr, {400, 160}, false);
        e->AddComponent<Image>();
        Entity* t = UiObject("Target", e, {400, 160});
        Image* target = t->AddComponent<Image>();
        // Not white, so a reset to some default colour instead of the target's own would be
        // noticed.
        target->color = Color{0.2f, 0.4f, 0.8f, 1.0f};
        B* b = e->AddComponent<B>();
        b->target = target;
        // Fields that a test changes after this point miss the enabling, so they need a
        // ResetButton call to show, as with the offset in PressLooksAndResets.
        e->SetActive(true);
        if (targetOut) *targetOut = target;
        StepFrames(1);
        return b;
    }
};

TEST_F(ButtonTest, TwoShakesInARowNeverDrift) {
    auto* b = MakeButton<ButtonScale>();
    // The resting x is not 0, so a button that returned to the origin could not pass for one that
    // returned to rest.
    b->SetAnchoredPositionX(100);
    b->Shake();
    StepFrames(4);
    EXPECT_NE(b->GetAnchoredPositionX(), 100.0f);
    b->Shake();  // completes the first at once and starts again from the resting x
    StepFrames(4);
    // Interrupts a second time in mid-swing. If a shake took the current x as its rest, the errors
    // would add up and remain after the last one ends.
    b->Shake();
    StepFrames(30);
    EXPECT_FLOAT_EQ(b->GetAnchoredPositionX(), 100.0f);
}

TEST_F(ButtonTest, ShakeSwingsTwentyUnitsEachWay) {
    auto* b = MakeButton<ButtonScale>();
    b->Shake();
    // Both bounds start at the resting x, so a swing to one side only would leave the other at 0
    // and fail.
    float lo = 0, hi = 0;
    for (int i = 0; i < 20; ++i) {
        StepFrames(1);
        lo = std::min(lo, b->GetAnchoredPositionX());
        hi = std::max(hi, b->GetAnchoredPositionX());
    }
    // Frames sample the swing at fixed moments and can miss its peak, hence the tolerance of 1.5.
    EXPECT_NEAR(lo, -20.0f, 1.5f);
    EXPECT_NEAR(hi, 20.0f, 1.5f);
    EXPECT_FLOAT_EQ(b->GetAnchoredPositionX(), 0.0f);
}

TEST_F(ButtonTest, QuickReleaseTweensBackFromWhereThePressStopped) {
    Image* target = nullptr;
    auto* b = MakeButton<ButtonScale>(&target);
    Transform& t = target->GetTransform();
    b->AnimatePress();
    StepFrames(3);  // half of the 0.1 s press: about 0.9
    const float stopped = t.LocalScale().x;
    // The press goes from 1 to 0.8, so half way is 1 - 0.2 / 2 = 0.9, with 0.05 of room on either
    // side.
    EXPECT_GT(stopped, 0.85f);
    EXPECT_LT(stopped, 0.95f);
    b->AnimateUnpress();
    StepFrames(1);
    EXPECT_GT(t.LocalScale().x, stopped) << "no jump down to 0.8 first";
    EXPECT_LT(t.LocalScale().x, 1.0f);
    StepFrames(10);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
}

TEST_F(ButtonTest, PressLooksAndResets) {
    Image* target = nullptr;
    auto* color = MakeButton<ButtonColor>(&target);
    const Color normal = target->color;
    color->AnimatePress();
    StepFrames(15);
    EXPECT_NEAR(target->color.r, 200.0f / 255.0f, 1e-3f);
    // The button is switched off while it still has its pressed look, so the normal colour can
    // only come back through the enabling.
    color->GetEntity().SetActive(false);
    color->GetEntity().SetActive(true);
    EXPECT_EQ(target->color, normal) << "enabling resets the look";

    auto* press = MakeButton<ButtonPress>(&target);
    press->offset = {0, 12};
    // MakeButton has already enabled the button with the old offset. This call moves the target to
    // its new resting place at (0, 12), from which a press lowers it to 0 and a release raises it
    // again.
    press->ResetButton();
    press->AnimatePress();
    StepFrames(8);
    EXPECT_EQ(target->GetRectTransform()->AnchoredPosition(), Vector2(0, 0));
    press->AnimateUnpress();
    StepFrames(8);
    EXPECT_EQ(target->GetRectTransform()->AnchoredPosition(), Vector2(0, 12));
}

TEST_F(ButtonTest, ButtonImageSwapsSpritesAtOnce) {
    Sprite normal, pressed;
    Entity* e = UiObject("Button", nullptr, {400, 160}, false);
    e->AddComponent<Image>();
    Image* target = UiObject("Target", e)->AddComponent<Image>();
    auto* b = e->AddComponent<ButtonImage>();
    b->target = target;
    b->normalImage = &normal;
    b->pressedImage = &pressed;
    e->SetActive(true);
    EXPECT_EQ(target->GetSprite(), &normal);
    // No frame is stepped between the calls and the checks, so the swap has to happen inside the
    // call.
    b->AnimatePress();
    EXPECT_EQ(target->GetSprite(), &pressed);
    b->AnimateUnpress();
    EXPECT_EQ(target->GetSprite(), &normal);
}

TEST_F(ButtonTest, TapRunsCallbacksAndOnlyTheOwnImageCatchesThePointer) {
    Image* target = nullptr;
    auto* b = MakeButton<ButtonScale>(&target);
    // MakeButton leaves this flag alone, so it is the button that turns it off. The target covers
    // the whole button and would otherwise take the pointer before the button's own image.
    EXPECT_FALSE(target->raycastTarget);
    int clicks = 0;
    b->AddOnClick([&] { ++clicks; });
    Tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DeactivatedInactiveButtonStillCallsItsCallbacks) {
    Image* target = nullptr;
    auto* b = MakeButton<InactiveButtonColor>(&target);
    Image* icon = UiObject("Icon", &b->GetEntity())->AddComponent<Image>();
    // The icon lies over the button too, but it is not the target, so its raycasts are turned off
    // by hand to let the tap through.
    icon->raycastTarget = false;
    // The second colour is the one shown while the button is deactivated. It is applied within
    // SetIsButtonActivated, before any frame.
    b->graphics.push_back({icon, Color::White(), Color{0.5f, 0.5f, 0.5f, 1.0f}});
    b->SetIsButtonActivated(false);
    EXPECT_EQ(icon->color, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    int clicks = 0;
    b->AddOnClick([&] { ++clicks; });
    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsButtonActivated());
}

TEST_F(ButtonTest, ClicksAreIgnoredUntilTheAppearAnimationEnds) {
    Image* target = nullptr;
    auto* b = MakeButton<ButtonScale>(&target);
    int clicks = 0;
    b->AddOnClick([&] { ++clicks; });
    b->AnimateScaleShow(0.2f, 0.2f, Ease::OutBack);
    EXPECT_EQ(target->GetTransform().LocalScale().x, 0.0f);
    Tap();
    EXPECT_EQ(clicks, 0);
    // The two 0.2 s arguments come to 0.4 s together, or 24 frames, so 30 frames see the animation
    // end.
    StepFrames(30);
    EXPECT_TRUE(b->IsInteractable());
    Tap();
    EXPECT_EQ(clicks, 1);

    b->AnimateFadeShow(0.0f, 0.2f);
    EXPECT_EQ(target->Alpha(), 0.0f);
    StepFrames(20);
    EXPECT_FLOAT_EQ(target->Alpha(), 1.0f);
}

TEST_F(ButtonTest, PulseLoopsUntilKilled) {
    Image* target = nullptr;
    auto* b = MakeButton<ButtonScale>(&target);
    b->Pulse(1.2f, 0.25f);
    StepFrames(15);
    EXPECT_NEAR(target->GetTransform().LocalScale().x, 1.2f, 0.01f);
    // Another 60 frames are a full second, four more legs of 0.25 s, so a pulse that ran only once
    // would be over by now.
    StepFrames(60);
    EXPECT_TRUE(b->ContainsSequence("pulse"));
    b->KillSequence("pulse", false);
    EXPECT_FALSE(b->IsAnySequenceRunning());
}

// A switch over one stored flag, as the sound and vibration switches are.
class FlagToggle : public SimpleToogleButton {
public:
    // Public so that a test can change the state without a click, and so without starting the
    // animation.
    bool on = false;
    void OnToogle() override { on = !on; }
    bool IsToogleOn() override { return on; }
};

TEST_F(ButtonTest, ToggleShowsItsStateAtOnceWhenEnabledAndAnimatesOnClick) {
    Entity* e = UiObject("Toggle", nullptr, {400, 160}, false);
    e->AddComponent<Image>();
    Entity* track = UiObject("Track", e);
    // Track and knob lie over the toggle's own image, which is the one that has to receive the
    // tap.
    track->AddComponent<Image>()->raycastTarget = false;
    Entity* knob = UiObject("Knob", track, {100, 100});
    knob->AddComponent<Image>()->raycastTarget = false;
    auto* t = e->AddComponent<FlagToggle>();
    t->holder = track->AddComponent<Base>();
    t->kob = knob->AddComponent<Base>();
    t->kobToogleOffPosition = {-100, 0};
    t->kobToogleOnPosition = {100, 0};
    t->on = true;
    e->SetActive(true);
    EXPECT_EQ(t->kob->GetAnchoredPosition(), Vector2(100, 0)) << "on look at once, no animation";
    EXPECT_EQ(t->holder->GetColor(), t->holderToogleOnColor);

    Tap();
    EXPECT_FALSE(t->on);
    StepFrames(10);
    EXPECT_EQ(t->kob->GetAnchoredPosition(), Vector2(-100, 0));
    EXPECT_NEAR(t->kob->GetColor().r, t->kobToogleOffColor.r, 1e-4f);

    // A reset disables and enables the screen: the look follows the state, never a stale one.
    t->on = true;
    e->SetActive(false);
    e->SetActive(true);
    EXPECT_EQ(t->kob->GetAnchoredPosition(), Vector2(100, 0));
    EXPECT_EQ(t->kob->GetColor(), t->kobToogleOnColor);
}

class FlagImageToggle : public ImageToogleButton {
public:
    bool on = true;
    void OnToogle() override { on = !on; }
    bool IsToogleOn() override { return on; }
};

TEST_F(ButtonTest, ImageToggleShowsOneOfTwoSprites) {
    Sprite onSprite, offSprite;
    Entity* e = UiObject("Toggle", nullptr, {400, 160}, false);
    Image* own = e->AddComponent<Image>();
    // No separate graphic is wired: the sprites go to the Image on the toggle's own object.
    auto* t = e->AddComponent<FlagImageToggle>();
    t->turnOnSprite = &onSprite;
    t->turnOffSprite = &offSprite;
    e->SetActive(true);
    EXPECT_EQ(own->GetSprite(), &onSprite);
    Tap();
    EXPECT_EQ(own->GetSprite(), &offSprite);
}

}  // namespace
}  // namespace lh
