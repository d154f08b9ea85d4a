/*
 * Drives the movement helpers through simulated frames and compares the resulting positions,
 * rotations and counts with values worked out by hand. Most tests build an entity, configure its
 * component, step a known number of frames and then read the transform or the component's state.
 * Where a component reads its settings on activation, the entity is created inactive and switched
 * on afterwards. The pointer direction and the time scale are static state, so their tests also
 * deal with what is left over between runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "framework/utils/MotionAids.h"
#include "framework/utils/KeyframeSequences.h"
#include "framework/utils/PathFollower.h"
#include "framework/utils/PathRecorder.h"
#include "framework/utils/ReusableMovingBackground2D.h"
#include "framework/utils/Rotator.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class MotionHelpersTest : public test::EngineFixture {};

TEST_F(MotionHelpersTest, RecorderKeepsPosesOneThresholdApartNewestFirst) {
    Entity* e = Entity::Create("mover");
    auto* rec = e->AddComponent<PathRecorder>();
    rec->pointsCount = 5;
    rec->distanceThreshold = 1.0f;
    rec->InitPoints();
    for (int i = 1; i <= 100; ++i) {
        e->GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        StepFrames(1);
    }
    ASSERT_EQ(rec->controlPoints.size(), 5u);
    const float newest = rec->controlPoints[0].position.x;
    // The mover advances 0.1 a frame, and the expected gap is 1.1, one step beyond the threshold
    // of 1. For the fourth older pose that means 4.4 within 0.15; gaps of exactly 1.0 would give
    // 4.0 and fail.
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(newest - rec->controlPoints[i].position.x, 1.1f * i, 0.15f);
    const float mid = (rec->controlPoints[1].position.x + rec->controlPoints[2].position.x) * 0.5f;
    // The offset is a distance back along the trail, which on this straight line equals the
    // difference in x. Halfway between two poses the result must be their blend, not the nearer
    // one.
    EXPECT_NEAR(rec->EvaluateState(rec->controlPoints[0].position.x - mid).position.x, mid, 1e-4);
    EXPECT_EQ(rec->EvaluateState(0).position.x, newest);
    // A negative offset would lie ahead of the newest pose, so it is held at that pose.
    EXPECT_EQ(rec->EvaluateState(-3).position.x, newest);
}

TEST_F(MotionHelpersTest, TrailEndsAreSafeStandingStillAndBeyondTheTrail) {
    Entity* e = Entity::Create("still", {});
    e->GetTransform().SetPosition({2, 0, 0});
    auto* rec = e->AddComponent<PathRecorder>();
    rec->pointsCount = 4;
    rec->InitPoints();
    StepFrames(3);
    // Between coinciding poses the distance is zero, so a blend factor found by dividing by it
    // would be 0 / 0.
    const BasePoint p = rec->EvaluateState(0.5f);
    EXPECT_EQ(p.position.x, 2.0f) << "coinciding poses give that pose, not NaN";
    // A jump farther than the whole trail: offsets beyond it give the oldest pose.
    e->GetTransform().SetPosition({50, 0, 0});
    StepFrames(1);
    EXPECT_EQ(rec->EvaluateState(1000.0f).position.x, rec->controlPoints.back().position.x);
    EXPECT_EQ(rec->EvaluateState(rec->TrailLength() + 0.01f).position.x, 2.0f);
}

TEST_F(MotionHelpersTest, FollowerSnapsOntoTheTrail) {
    Entity* leader = Entity::Create("leader");
    auto* rec = leader->AddComponent<PathRecorder>();
    rec->pointsCount = 20;
    rec->distanceThreshold = 0.2f;
    rec->InitPoints();
    auto* follower = Entity::Create("follower")->AddComponent<PathFollower>();
    follower->pathRecorder = rec;
    follower->offset = 1.0f;
    for (int i = 1; i <= 60; ++i) {
        leader->GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        StepFrames(1);
    }
    // The leader ends at 6, so the follower belongs near 5. The tolerance is a little more than
    // the 0.2 between recorded poses.
    EXPECT_NEAR(follower->GetTransform().Position().x, leader->GetTransform().Position().x - 1.0f, 0.25f);
}

TEST_F(MotionHelpersTest, EachUpdateTypeActsInItsPhaseAndOthersNever) {
    // One second of frames: phases 0 and 1 turn 90 degrees, 2 about as much (59 or 60 fixed
    // steps, by the accumulator), 7 and -1 never.
    struct Case {
        int updateType;
        float expected;
    };
    for (const Case c : {Case{0, 90.0f}, Case{1, 90.0f}, Case{2, 90.0f}, Case{7, 0.0f}, Case{-1, 0.0f}}) {
        Entity* e = Entity::Create("r");
        auto* rot = e->AddComponent<Rotator>();
        rot->updateType = c.updateType;
        rot->angularVelocity = {0, 90, 0};
        StepFrames(60);
        // At 90 degrees a second one fixed step turns 1.5 degrees, so a tolerance of 2 accepts 59
        // steps as well as 60, yet still tells a turning phase from an idle one.
        EXPECT_NEAR(Quaternion::Angle(e->GetTransform().LocalRotation(), Quaternion::Identity()), c.expected, 2.0f)
            << "updateType " << c.updateType;
        e->SetActive(false);
        e->SetActive(true);
        EXPECT_NEAR(Quaternion::Angle(e->GetTransform().LocalRotation(), Quaternion::Identity()), 0.0f, 0.01f)
            << "re-enabling puts back the rotation it was created with";
        World::Destroy(e);
    }
}

TEST_F(MotionHelpersTest, LeftBackgroundRecyclesTheFirstPieceBehindTheLast) {
    Entity* row = Entity::Create("row");
    std::vector<Entity*> pieces;
    for (float x : {10.0f, 0.0f, 20.0f}) {  // unsorted on purpose
        Entity* p = Entity::Create("piece");
        p->GetTransform().SetParent(&row->GetTransform(), false);
        p->GetTransform().SetLocalPosition({x, 0, 0});
        pieces.push_back(p);
    }
    // Created inactive so that the pieces, length and speed are in place before activation sorts
    // the row and works out the threshold.
    Entity* holder = Entity::Create("bg", Entity::Options{.active = false});
    auto* bg = holder->AddComponent<ReusableMovingBackground2D>();
    for (Entity* p : pieces) bg->objects.emplace_back(&p->GetTransform());
    bg->length = 10.0f;
    bg->speed = 6.0f;
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(bg->GetThresholdPositionX(), -10.0f);
    Transform* first = bg->moveables.front().Get();
    // Activation orders the pieces by x, so the one at 0 comes first although it was added second.
    EXPECT_FLOAT_EQ(first->LocalPosition().x, 0.0f);
    StepFrames(110);  // 11 units: the first piece crosses -10
    EXPECT_EQ(bg->moveables.back().Get(), first);
    // After 11 units the other two pieces stand at -1 and 9. The recycled one goes one length
    // behind the last, at 19, instead of staying at -11.
    EXPECT_NEAR(first->LocalPosition().x, bg->moveables[1]->LocalPosition().x + 10.0f, 1e-3);
    // Resetting must undo both the move and the new order, or the next recycling would start from
    // the wrong piece.
    bg->ResetBackground();
    EXPECT_EQ(bg->moveables.front().Get(), first);
    EXPECT_FLOAT_EQ(first->LocalPosition().x, 0.0f);
}

TEST_F(MotionHelpersTest, PositionSequenceLoopsItsKeyframes) {
    Entity* e = Entity::Create("mover", Entity::Options{.active = false});
    auto* seq = e->AddComponent<PositionSequence>();
    seq->keyframes = {{{1, 0, 0}, 0.5f, Ease::Linear}, {{0, 0, 0}, 0.5f, Ease::Linear}};
    e->SetActive(true);
    // Thirty frames are half a second, the length of the first keyframe, so x has reached 1. The
    // next sixty go back to 0 and out to 1 again.
    StepFrames(30);
    EXPECT_NEAR(e->GetTransform().LocalPosition().x, 1.0f, 0.05f);
    StepFrames(60);
    EXPECT_NEAR(e->GetTransform().LocalPosition().x, 1.0f, 0.05f) << "and again after a whole loop";
    seq->StopAnimation();
    EXPECT_FALSE(seq->IsAnySequenceRunning());
}

TEST(UIPointerMoveDirection, SmallDragsAddUpUntilTheyPassTheThreshold) {
    // Both values are static and this test has no engine fixture to reset them, so it clears them
    // itself.
    UIPointerMoveDirection::delta = {};
    UIPointerMoveDirection::thresholdDelta = {};
    UIPointerMoveDirection d;
    for (int i = 0; i < 3; ++i) {
        d.ApplyDrag({2, 0});
        EXPECT_EQ(UIPointerMoveDirection::delta.x, 0.0f);
    }
    // The sum is published by the drag after the one that passes the threshold. Three drags add up
    // to 6 while delta stays 0; the fourth publishes that 6, and its own 2 starts the next sum.
    d.ApplyDrag({2, 0});
    EXPECT_EQ(UIPointerMoveDirection::delta.x, 6.0f);
    EXPECT_EQ(UIPointerMoveDirection::GetPointerMoveDirection().x, 1.0f);
}

TEST_F(MotionHelpersTest, TheSharedPointerDirectionStartsOverWithTheNextEngine) {
    UIPointerMoveDirection d;
    d.ApplyDrag({6, 0});
    d.ApplyDrag({2, 0});
    // Both values must be non-zero here, otherwise the zeros checked after the restart would prove
    // nothing.
    ASSERT_EQ(UIPointerMoveDirection::delta.x, 6.0f);
    ASSERT_EQ(UIPointerMoveDirection::thresholdDelta.x, 2.0f);
    DestroyEngine();
    MakeEngine();
    EXPECT_EQ(UIPointerMoveDirection::delta, Vector2());
    EXPECT_EQ(UIPointerMoveDirection::thresholdDelta, Vector2());
}

TEST_F(MotionHelpersTest, FlipCounterCountsTwoHalfTurnsPerCircle) {
    Entity* e = Entity::Create("flipper");
    auto* flips = e->AddComponent<FlipCounter>();
    flips->root = &e->GetTransform();
    flips->loopDirectionChecker = Vector3::Up();
    int changes = 0;
    flips->onFlipCountChanged = [&] { ++changes; };
    flips->StartCount();
    // Seventy-two steps of 5 degrees make one circle: two half turns, one full flip, and one
    // callback for each half turn.
    for (int i = 1; i <= 72; ++i) {
        e->GetTransform().SetLocalRotation(Quaternion::Euler(5.0f * static_cast<float>(i), 0, 0));
        StepFrames(1);
    }
    EXPECT_EQ(flips->GetSemiFlipsCount(), 2);
    EXPECT_EQ(flips->GetFullFlipsCount(), 1);
    EXPECT_EQ(changes, 2);
}

TEST(SlowmoToggler, SetsAQuarterAndBack) {
    SlowmoToggler t;
    t.Slowmo(true);
    EXPECT_EQ(Time::TimeScale(), 0.25f);
    // The time scale is global, so switching back also leaves normal speed for the tests that
    // follow.
    t.Slowmo(false);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace lh
