// The input manager's pointer events and the three on-screen controls, driven through the raw
// input and the UI event system as a finger would.
#include <gtest/gtest.h>

#include "engine/input/InputEvent.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/core/Events.h"
#include "framework/core/FixedJoystick.h"
#include "framework/core/FollowJoystick.h"
#include "framework/core/InputManager.h"
#include "framework/core/Touchpad.h"
#include "tests/framework/core/FrameworkFixture.h"

namespace lh::test {
namespace {

// Counts pointer events separately, so a test can tell a repeated notification from a missing one.
struct PointerEvents {
    int down = 0, stay = 0, up = 0;
    void Down() { ++down; }
    void Stay() { ++stay; }
    void Up() { ++up; }
};

class InputControls : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        StartFramework();
        // These fields are static and outlive the engine of the previous test, so they are reset
        // to keep a held pointer or a leftover axis value from leaking in.
        InputManager::isPointerDown = InputManager::isDraging = false;
        InputManager::horizontal = InputManager::vertical = 0.0f;
        // One canvas unit per pixel: a control of the whole 1080 x 1920 screen, centred.
        Entity* c = Entity::Create("Canvas", Entity::Options{.rect = true, .layer = 5});
        Canvas* canvas = c->AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
        canvasRoot = &c->GetTransform();
    }

    /// The control's entity (inactive, with its touch area and the base and stick graphics).
    Entity* Control(Ref<Base>& base, Ref<Base>& stick) {
        // Created inactive so that a test can add its joystick and fill in the references and
        // radius before SetActive(true) brings the control to life.
        Entity* e = Entity::Create("Control", Entity::Options{.parent = canvasRoot, .active = false, .rect = true,
                                                               .layer = 5});
        // Anchors from (0,0) to (1,1) with a zero size delta stretch the control over its parent,
        // so a touch anywhere on the canvas lands on it.
        e->GetRectTransform()->SetAnchorMin({0, 0});
        e->GetRectTransform()->SetAnchorMax({1, 1});
        e->GetRectTransform()->SetSizeDelta({0, 0});
        // Alpha 0 keeps the image unseen while it still gives the control an area for touches to
        // hit.
        e->AddComponent<Image>()->color = Color(1, 1, 1, 0);
        for (Ref<Base>* slot : {&base, &stick}) {
            Entity* g = Entity::Create("Graphic", Entity::Options{.parent = &e->GetTransform(), .rect = true,
                                                                   .layer = 5});
            // The base and stick lie over the control, so they are taken out of raycasts;
            // otherwise they could catch the touch meant for their parent.
            g->AddComponent<Image>()->raycastTarget = false;
            *slot = g->AddComponent<Base>();
        }
        return e;
    }

    // Screen pixels (bottom-left origin) to the window coordinates raw input takes.
    void Finger(InputEventType type, Vector2 screen) {
        // Queues one raw event and runs one frame to have it handled. Each call therefore also
        // advances the game by a frame, which matters for state that lasts a single frame.
        InputEvent e;
        e.type = type;
        // Raw input counts y from the top, so it is flipped: screen y 1020 becomes 1920 - 1020 =
        // 900, while the centre, 960, maps to itself.
        e.position = {screen.x, 1920.0f - screen.y};
        GetEngine().GetInputPump().Queue(e);
        StepFrames(1);
    }

    Transform* canvasRoot = nullptr;
    // Half of 1080 by 1920.
    const Vector2 centre{540, 960};
};

TEST_F(InputControls, ManagerRaisesDownOnceThenStayThenUpOnce) {
    Entity::Create("Input")->AddComponent<InputManager>();
    PointerEvents seen;
    Events::PointerDown.Subscribe(&seen, &PointerEvents::Down);
    Events::PointerStay.Subscribe(&seen, &PointerEvents::Stay);
    Events::PointerUp.Subscribe(&seen, &PointerEvents::Up);
    StepFrames(2);
    EXPECT_EQ(seen.down + seen.stay + seen.up, 0);
    // One frame after the flag is set there is one down and no stay; the two further frames then
    // add one stay each.
    InputManager::SetIsPointerDown(true);
    StepFrames(1);
    EXPECT_EQ(seen.down, 1);
    EXPECT_EQ(seen.stay, 0) << "no stay in the frame of the down";
    StepFrames(2);
    EXPECT_EQ(seen.down, 1);
    EXPECT_EQ(seen.stay, 2);
    EXPECT_FALSE(InputManager::SetIsPointerDown(false));
    // Three frames show that the up is raised once and not repeated while the pointer remains
    // released.
    StepFrames(3);
    EXPECT_EQ(seen.up, 1);
    EXPECT_EQ(seen.stay, 2);
    // The receiver is a local and the events are static, so the handlers must be removed before it
    // is destroyed.
    Events::PointerDown.Unsubscribe(&seen, &PointerEvents::Down);
    Events::PointerStay.Unsubscribe(&seen, &PointerEvents::Stay);
    Events::PointerUp.Unsubscribe(&seen, &PointerEvents::Up);
}

TEST_F(InputControls, FixedJoystickClampsTheStickToItsRadiusAndReleasesToZero) {
    Ref<Base> base, stick;
    Entity* e = Control(base, stick);
    FixedJoystick* joystick = e->AddComponent<FixedJoystick>();
    joystick->maxValueInRect = 100;
    joystick->joystickBase = base;
    joystick->joystickStick = stick;
    e->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(base->GetEntity().ActiveSelf()) << "hidden until touched";

    Finger(InputEventType::Down, centre);
    EXPECT_TRUE(InputManager::IsPointerDown());
    EXPECT_TRUE(base->GetEntity().ActiveSelf());
    // The finger is 200 pixels out with a radius of 100, so the stick stops 100 from the base and
    // the axis reads 100 / 100 = 1.
    Finger(InputEventType::Move, centre + Vector2(200, 0));
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 1.0f);
    EXPECT_FLOAT_EQ(InputManager::GetVertical(), 0.0f);
    EXPECT_TRUE(InputManager::IsDraging());
    EXPECT_FLOAT_EQ(stick->GetAnchoredPositionX() - base->GetAnchoredPositionX(), 100.0f);
    // The Move already used up its own frame inside Finger. This one carries no movement, and that
    // is enough to clear the drag flag although the finger is still down.
    StepFrames(1);
    EXPECT_FALSE(InputManager::IsDraging()) << "no drag notification since the last frame";

    Finger(InputEventType::Up, centre + Vector2(200, 0));
    EXPECT_FALSE(InputManager::IsPointerDown());
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 0.0f);
    EXPECT_EQ(stick->GetAnchoredPosition(), base->GetAnchoredPosition());
    EXPECT_FALSE(stick->GetEntity().ActiveSelf());
}

TEST_F(InputControls, FollowJoystickDragsItsBaseAlongBeyondTheRadius) {
    Ref<Base> base, stick;
    Entity* e = Control(base, stick);
    FollowJoystick* joystick = e->AddComponent<FollowJoystick>();
    joystick->maxValueInPixels = 100;
    joystick->joystickBase = base;
    joystick->joystickStick = stick;
    e->SetActive(true);
    Finger(InputEventType::Down, centre);
    Finger(InputEventType::Move, centre + Vector2(250, 0));
    // The base follows by the excess over the radius: 250 - 100 = 150, which puts it at x = 540 +
    // 150 = 690.
    EXPECT_FLOAT_EQ(joystick->startPositionPixels.x, centre.x + 150);
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 1.0f);
    // The finger is now at x = 740, 50 from the base at 690, so the base stays and the axis reads
    // 50 / 100 = 0.5. Measured from the original touch point it would still read 1.
    Finger(InputEventType::Move, centre + Vector2(200, 0));
    EXPECT_FLOAT_EQ(joystick->startPositionPixels.x, centre.x + 150) << "within the radius the base stays";
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 0.5f);
    Finger(InputEventType::Up, centre + Vector2(200, 0));
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 0.0f);
    EXPECT_FLOAT_EQ(InputManager::GetVertical(), 0.0f);
}

TEST_F(InputControls, DisablingAHeldControlReleasesTheManagerAtOnce) {
    Ref<Base> base, stick;
    Entity* e = Control(base, stick);
    FollowJoystick* joystick = e->AddComponent<FollowJoystick>();
    // The radius is left at its default here. The expected 0.6 for a 60 pixel drag holds for a
    // default of 100, so changing that default breaks this test.
    joystick->joystickBase = base;
    joystick->joystickStick = stick;
    e->SetActive(true);
    Finger(InputEventType::Down, centre);
    Finger(InputEventType::Move, centre + Vector2(0, 60));
    EXPECT_TRUE(InputManager::IsPointerDown());
    EXPECT_FLOAT_EQ(InputManager::GetVertical(), 0.6f);
    // No frame runs between this call and the checks, so the release has to happen inside
    // SetEnabled and cannot wait for a later update or for the finger to lift.
    joystick->SetEnabled(false);
    EXPECT_FALSE(InputManager::IsPointerDown());
    EXPECT_FLOAT_EQ(InputManager::GetVertical(), 0.0f);
}

TEST_F(InputControls, TouchpadCountsADragDeltaInOneReadOnly) {
    // The pad's handlers are called directly with hand-made event data, so it needs no canvas,
    // touch area or frames.
    Entity* e = Entity::Create("Pad");
    Touchpad* pad = e->AddComponent<Touchpad>();
    pad->horizontalSensitivity = 0.5f;
    PointerEventData data;
    pad->OnPointerDown(data);
    data.delta = {10, 0};
    pad->OnDrag(data);
    // A delta of 10 at sensitivity 0.5 gives 5. Reading takes the value, so the second read gives
    // 0 until another drag arrives.
    EXPECT_FLOAT_EQ(pad->GetHorizontal(), 5.0f);
    EXPECT_FLOAT_EQ(pad->GetHorizontal(), 0.0f);
    data.delta = {-4, 0};
    pad->OnDrag(data);
    EXPECT_FLOAT_EQ(pad->GetHorizontal(), -2.0f);
    // The drag flag is consumed by reading as well: two drags since the start give one true, then
    // false.
    EXPECT_TRUE(pad->IsDraging());
    EXPECT_FALSE(pad->IsDraging());
}

}  // namespace
}  // namespace lh::test
