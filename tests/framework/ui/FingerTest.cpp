#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "framework/core/Events.h"
#include "framework/ui/VideoFollowFingerScale.h"
#include "framework/ui/VideoPositionsFinger.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class FingerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        ASSERT_TRUE(GetEngine().Start().IsOk());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Input::Reset();
    }
    // The pointer event of the next frame, at window pixel (300, 400).
    void Queue(InputEventType type) {
        InputEvent e;
        e.type = type;
        e.position = {300, 400};
        GetEngine().GetInputPump().Queue(e);
    }
};

TEST_F(FingerTest, PositionsFingerTravelsPressesReleasesAndReturns) {
    Entity* start = Entity::Create("Start");
    Entity* press = Entity::Create("Press");
    press->GetTransform().SetPosition({30, 0, 0});
    auto* finger =
        Entity::Create("Finger", Entity::Options{.active = false})->AddComponent<VideoPositionsFinger>();
    finger->startPosition = &start->GetTransform();
    finger->pressPosition = &press->GetTransform();
    finger->moveToPositionTime = 0.5f;
    finger->GetEntity().SetActive(true);
    EXPECT_EQ(finger->GetPosition(), Vector3(0, 0, 0));

    Events::PointerDown.Call();
    StepFrames(15);
    EXPECT_NEAR(finger->GetPositionX(), 15.0f, 0.5f) << "linear half way after half the time";
    StepFrames(15);
    EXPECT_NEAR(finger->GetPositionX(), 30.0f, 1e-3f);
    StepFrames(6);  // the press: 0.1 s
    EXPECT_NEAR(finger->GetScaleX(), 0.7f, 1e-3f);
    StepFrames(6);  // the release: 0.1 s
    EXPECT_NEAR(finger->GetScaleX(), 1.0f, 1e-3f);
    EXPECT_NEAR(finger->GetPositionX(), 30.0f, 1e-3f) << "the way back only starts after the release";
    StepFrames(30);
    EXPECT_NEAR(finger->GetPositionX(), 0.0f, 1e-3f);

    // A touch half way back restarts from there, taking the share of the time that is left.
    Events::PointerDown.Call();
    StepFrames(15);
    Events::PointerDown.Call();
    EXPECT_NEAR(finger->GetPositionX(), 15.0f, 0.5f);
    StepFrames(16);
    EXPECT_NEAR(finger->GetPositionX(), 30.0f, 1e-3f);
}

TEST_F(FingerTest, FollowFingerShrinksOnPressAndHidesAfterTheReleaseWhenShownOnlyOnPress) {
    auto* finger = Entity::Create("Finger")->AddComponent<VideoFollowFingerScale>();
    Queue(InputEventType::Down);
    StepFrames(7);
    EXPECT_NEAR(finger->GetScaleX(), 0.7f, 1e-3f);
    const Vector2 pointer = Input::PointerPosition();
    EXPECT_EQ(finger->GetPositionX(), pointer.x);
    EXPECT_EQ(finger->GetPositionY(), pointer.y);

    // Shown always: the release sets full size at once.
    Queue(InputEventType::Up);
    StepFrames(1);
    EXPECT_EQ(finger->GetScaleX(), 1.0f);

    // Shown only on press: the release drops to 0, grows back over 1/0.3 of the time, then hides.
    finger->showOnlyOnPress = true;
    Queue(InputEventType::Down);
    StepFrames(8);
    Queue(InputEventType::Up);
    StepFrames(1);
    EXPECT_LT(finger->GetScaleX(), 0.1f);
    StepFrames(17);  // 0.3 s
    EXPECT_TRUE(finger->GetEntity().ActiveSelf());
    EXPECT_GT(finger->GetScaleX(), 0.8f);
    StepFrames(3);  // 0.35 s
    EXPECT_FALSE(finger->GetEntity().ActiveSelf());
}

}  // namespace
}  // namespace lh
