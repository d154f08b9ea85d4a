// The state-machine camera's timed moves, jumps, partial moves and blended states.
#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "framework/core/StateMachineCamera.h"
#include "tests/framework/core/FrameworkFixture.h"

namespace lh::test {
namespace {

class StateMachineCameraTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        StartFramework();
        Entity* e = Entity::Create("Rig");
        // The camera sits on a child of the rig, so moves are read from the rig's transform while
        // the field of view is read from the child's Camera.
        Entity* cam = Entity::Create("Camera", Entity::Options{.parent = &e->GetTransform()});
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 50;
        rig = e->AddComponent<StateMachineCamera>();
        target.localPosition = {0, 10, -5};
        target.localRotation = {60, 0, 0};
        // The move starts 0.5 s after the call and ends at 0.5 + 1.0 = 1.5 s. The fov is left at
        // its default, which keeps the camera at 50.
        target.delay = 0.5f;
        target.duration = 1.0f;
        target.ease = Ease::Linear;
    }
    Vector3 Position() const { return rig->GetTransform().LocalPosition(); }

    StateMachineCamera* rig = nullptr;
    Camera* camera = nullptr;
    StateMachineCameraState target;
};

TEST_F(StateMachineCameraTest, ChangeStateWaitsItsDelayThenMovesOverItsDuration) {
    rig->ChangeState(target);
    StepFrames(29);  // 0.48 s
    EXPECT_TRUE(Vector3::Approximately(Position(), {0, 0, 0}));
    // 29 + 31 = 60 frames make 1.0 s, so 0.5 s of the 1.0 s move has passed and y is half of 10.
    // The tolerance of 0.25 covers about one and a half frames of travel, at 10 / 60 = 0.167 each.
    StepFrames(31);  // 1.0 s: half way
    EXPECT_NEAR(Position().y, 5.0f, 0.25f);
    StepFrames(32);  // past 1.5 s
    EXPECT_TRUE(Vector3::Approximately(Position(), target.localPosition, 1e-3f));
    EXPECT_TRUE(Quaternion::Approximately(rig->GetTransform().LocalRotation(), Quaternion::Euler(60, 0, 0), 0.1f));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f) << "fov 0 leaves the field of view";
    EXPECT_EQ(StateMachineCamera::GetCamera(), camera);
}

TEST_F(StateMachineCameraTest, ANewMoveStopsTheOldOneAndOnlyItsOwnFinishIsCalled) {
    int first = 0, second = 0;
    rig->ChangeState(target, [&] { ++first; });
    StepFrames(18);  // 0.3 s
    // Copying the target keeps its rotation and linear ease; only position and timing differ.
    StateMachineCameraState other = target;
    other.localPosition = {4, 0, 0};
    other.delay = 0.2f;
    other.duration = 0.5f;
    rig->ChangeState(other, [&] { ++second; });
    // The second move ends at 0.2 + 0.5 = 0.7 s, so frame 41 lies just before its finish and frame
    // 45 just after.
    StepFrames(41);  // 0.68 s after the second call
    EXPECT_EQ(second, 0);
    StepFrames(4);  // 0.75 s
    EXPECT_EQ(second, 1);
    // Two more seconds take the clock well past 1.5 s, when the first move would have finished, so
    // a late callback would show up here.
    StepFrames(120);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(Vector3::Approximately(Position(), other.localPosition, 1e-3f));
}

TEST_F(StateMachineCameraTest, AJumpStopsAMoveInTheSameFrame) {
    rig->ChangeState(target);
    // 0.75 s is a quarter of the way into the movement, so the jump interrupts a move that is
    // running and not one still in its delay.
    StepFrames(45);
    StateMachineCameraState jump;
    jump.localPosition = {1, 2, 3};
    jump.fov = 70;
    rig->ChangeStateInstantly(jump);
    EXPECT_TRUE(Vector3::Approximately(Position(), {1, 2, 3}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
    // The old move would have ended at frame 90; stepping to frame 105 shows that it no longer
    // writes the position.
    StepFrames(60);
    EXPECT_TRUE(Vector3::Approximately(Position(), {1, 2, 3}));
}

TEST_F(StateMachineCameraTest, LerpAndTransitionClampTheirShare) {
    target.fov = 30;
    rig->LerpToState(target, 0);
    EXPECT_TRUE(Vector3::Approximately(Position(), {0, 0, 0}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    // No frame is stepped here: LerpToState applies the pose at once and does not wait for the
    // target's delay or duration.
    rig->LerpToState(target, 1);
    EXPECT_TRUE(Vector3::Approximately(Position(), target.localPosition));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);

    StateMachineCameraState a;
    a.fov = 40;
    // A share of 1.5 is treated as 1. Without the clamp the fov would be 40 + 1.5 * (30 - 40) = 25
    // instead of 30.
    const StateMachineCameraState b = rig->CalculateTransitionState(a, target, 1.5f);
    EXPECT_TRUE(Vector3::Approximately(b.localPosition, target.localPosition));
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(b.localRotation), Quaternion::Euler(60, 0, 0)));
    EXPECT_FLOAT_EQ(b.fov, 30.0f);
    // The blended state does not take over the target's duration of 1.0.
    EXPECT_EQ(b.duration, 0.0f);
    const StateMachineCameraState half = rig->CalculateTransitionState(a, target, 0.5f);
    EXPECT_FLOAT_EQ(half.fov, 35.0f);
    EXPECT_NEAR(half.localRotation.x, 30.0f, 1e-3f);
}

}  // namespace
}  // namespace lh::test
