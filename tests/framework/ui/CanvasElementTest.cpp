/*
 * Follows a panel through showing and hiding under a canvas manager: when its hooks run, how long
 * it waits between them, and what happens when one request arrives during another. The test panel
 * counts its hook calls and ties Show and Hide to two global events, so it can be driven directly
 * or through them. The element has to exist before the manager is added, because the manager hides
 * and subscribes its elements as it wakes. Delays are in seconds and are checked at 1/60 s a
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "framework/core/Events.h"
#include "framework/ui/CanvasElement.h"
#include "framework/ui/CanvasManager.h"
#include "tests/framework/ui/UiFixture.h"

namespace lh {
namespace {

class Panel : public CanvasElement {
public:
    // Counters rather than flags, so a hook that runs twice is caught.
    int startShowing = 0, finishShowing = 0, startHiding = 0, finishHiding = 0, subscribed = 0;
    void Subscribe() override {
        ++subscribed;
        Events::GameStarted.Subscribe(this, &Panel::Show);
        Events::GameSucceed.Subscribe(this, &Panel::Hide);
    }
    // Has to mirror Subscribe pair by pair: a handler left behind would keep pointing at a
    // destroyed panel, as the events outlive it.
    void Unsubscribe() override {
        Events::GameStarted.Unsubscribe(this, &Panel::Show);
        Events::GameSucceed.Unsubscribe(this, &Panel::Hide);
    }

protected:
    void OnStartShowing() override { ++startShowing; }
    void OnFinishShowing() override { ++finishShowing; }
    void OnStartHiding() override { ++startHiding; }
    void OnFinishHiding() override { ++finishHiding; }
};

class CanvasElementTest : public test::UiFixture {
protected:
    // Built the way a scene file is: the elements exist before the manager wakes.
    Panel* MakePanel(float showTime, float hideTime, bool activeInContent = true) {
        Entity* e = UiObject("Panel", nullptr, {200, 200}, activeInContent);
        Panel* p = e->AddComponent<Panel>();
        p->showTime = showTime;
        p->hideTime = hideTime;
        manager_ = root_->AddComponent<CanvasManager>();
        StepFrames(1);  // the frame clock has a delta from here on, as in play
        return p;
    }
    CanvasManager* manager_ = nullptr;
};

TEST_F(CanvasElementTest, ManagerHidesEveryElementAndLeavesItListening) {
    Panel* active = MakePanel(0, 0, true);
    EXPECT_FALSE(active->IsShown());
    EXPECT_EQ(active->subscribed, 1);
    EXPECT_EQ(active->GetCanvasManager(), manager_);
    // The counts only go up, so a sum of 0 means that neither hook ran.
    EXPECT_EQ(active->startShowing + active->startHiding, 0) << "waking is not showing";
    Events::GameStarted.Call();
    EXPECT_TRUE(active->IsShown());
    EXPECT_EQ(active->startShowing, 1);
    World::DestroyImmediate(root_);
    EXPECT_EQ(Events::GameStarted.SubscriberCount(), 0) << "the manager unsubscribes its elements";
}

TEST_F(CanvasElementTest, ShowRunsItsHooksOnceAndFinishesAfterTheDelay) {
    Panel* p = MakePanel(0.5f, 0);
    p->Show();
    p->Show();
    EXPECT_EQ(p->startShowing, 1);
    // 0.5 s is 30 frames. 29 fall just short and two more pass the end, with one frame of slack
    // for rounding.
    StepFrames(29);
    EXPECT_EQ(p->finishShowing, 0);
    StepFrames(2);
    EXPECT_EQ(p->finishShowing, 1);
}

TEST_F(CanvasElementTest, ZeroDelayFinishesNextFrameButInstantShowAtOnce) {
    Panel* p = MakePanel(0, 0);
    p->Show();
    EXPECT_EQ(p->finishShowing, 0);
    StepFrames(1);
    EXPECT_EQ(p->finishShowing, 1);
    // No frame is stepped from here on, so each count has to change inside the call itself.
    p->InstantHide();
    EXPECT_EQ(p->finishHiding, 1);
    EXPECT_FALSE(p->IsShown());
    p->InstantShow();
    EXPECT_EQ(p->finishShowing, 2);
}

TEST_F(CanvasElementTest, HideOnAHiddenElementCallsNoHook) {
    Panel* p = MakePanel(0, 0);
    p->Hide();
    p->InstantHide();
    StepFrames(2);
    EXPECT_EQ(p->startHiding + p->finishHiding, 0);
}

TEST_F(CanvasElementTest, HideDuringAPendingShowCancelsItsEnd) {
    Panel* p = MakePanel(0.5f, 0.25f);
    p->Show();
    StepFrames(5);
    p->Hide();
    EXPECT_EQ(p->startHiding, 1);
    EXPECT_TRUE(p->IsShown()) << "still on screen while it hides";
    // 60 frames outlast both the 15 of the hide and the 25 that the show had left, so a show that
    // was not cancelled would have finished by now.
    StepFrames(60);
    EXPECT_EQ(p->finishShowing, 0);
    EXPECT_EQ(p->finishHiding, 1);
    EXPECT_FALSE(p->IsShown());
}

TEST_F(CanvasElementTest, ShowDuringAPendingHideIsIgnoredAndTheElementEndsHidden) {
    Panel* p = MakePanel(0, 0.25f);
    p->InstantShow();
    p->Hide();
    StepFrames(3);
    // The hide needs 15 frames and only 3 have passed. A show accepted here would raise
    // startShowing to 2.
    p->Show();
    EXPECT_EQ(p->startShowing, 1);
    StepFrames(30);
    EXPECT_FALSE(p->IsShown());
}

TEST_F(CanvasElementTest, DelaysRunOnUnscaledTime) {
    Panel* p = MakePanel(0.25f, 0.25f);
    // At scale 0 scaled time stands still, and a delay counted in it would never end. 0.25 s is 15
    // frames, and 17 leave some slack.
    Time::SetTimeScale(0.0f);
    p->Show();
    StepFrames(17);
    EXPECT_EQ(p->finishShowing, 1);
    p->Hide();
    StepFrames(17);
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(p->IsShown());
}

TEST_F(CanvasElementTest, WorldPointAtTheViewCentreMapsToTheCanvasCentre) {
    MakePanel(0, 0);
    Entity* cam = Entity::Create("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    StepFrames(1);
    RectTransform* rt = manager_->GetCanvasRectTransform();
    ASSERT_NE(rt, nullptr);
    const Vector3 p = manager_->GetRectWorldSpacePositionFromWorldSpacePoint(*camera, {0, 0, 0});
    // The canvas is measured from its corner, so its centre is half its size. SizeDelta is in
    // canvas units and the scale turns it into pixels; the 540 below is half of a 1080 pixel
    // width.
    EXPECT_NEAR(p.x, rt->SizeDelta().x * rt->LocalScale().x / 2, 0.5f);
    EXPECT_NEAR(p.y, rt->SizeDelta().y * rt->LocalScale().y / 2, 0.5f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_NEAR(p.x, 540.0f, 0.5f) << "a screen-space canvas spans the screen's pixels";
}

}  // namespace
}  // namespace lh
