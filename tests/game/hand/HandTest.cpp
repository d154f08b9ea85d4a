// The hand's point list, length bounds, grow and shrink tests, obstacle probe and contact
// bookkeeping, on the engine's rope.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Vector4.h"
#include "tests/game/hand/HandFixture.h"

namespace lh::test {
namespace {

std::vector<int> List(const Hand& h) { return h.particlesIndexes; }

struct Counter {
    int calls = 0;
    void Changed() { ++calls; }
};

TEST_F(HandFixture, PointListFollowsTheCursorOrderWhenGrowingAndShrinking) {
    // Four particles 0.1 apart; 0.25 more is three new particles between the tip and particle 1.
    MakeHand(4, 0.3f);
    Counter counter;
    hand->onHandPointsCountChanged.Add<&Counter::Changed>(&counter);
    ASSERT_EQ(List(*hand), (std::vector<int>{0, 1, 2, 3}));

    EXPECT_TRUE(hand->TrySetHandLength(0.55f));
    EXPECT_EQ(List(*hand), (std::vector<int>{0, 4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(hand->particlesTraction.size(), 7u);
    EXPECT_EQ(hand->particlesSurfaceNormal.size(), 7u);

    EXPECT_TRUE(hand->TrySetHandLength(0.5f));
    EXPECT_EQ(List(*hand), (std::vector<int>{0, 4, 5, 1, 2, 3}));
    EXPECT_EQ(counter.calls, 2);

    // A change that keeps the particle count changes the length but not the list.
    EXPECT_TRUE(hand->TrySetHandLength(0.48f));
    EXPECT_EQ(counter.calls, 2);
    EXPECT_EQ(hand->GetHandPointsCount(), 6);
    // The list names the points as the rope orders them, tip first.
    for (int i = 0; i < hand->GetHandPointsCount(); ++i)
        EXPECT_EQ(hand->particlesIndexes[static_cast<size_t>(i)], rope->Order()[static_cast<size_t>(i)]);
    hand->onHandPointsCountChanged.Remove<&Counter::Changed>(&counter);
}

TEST_F(HandFixture, LengthIsClampedToItsBoundsAndTinyChangesAreRefused) {
    MakeHand(4, 0.3f);
    hand->minLength = 0.25f;
    hand->maxLength = 0.7f;
    EXPECT_TRUE(hand->TrySetHandLength(5.0f));
    EXPECT_NEAR(hand->GetHandRestLength(), 0.7f, 1e-4f);
    EXPECT_FALSE(hand->TryIncreaseHandLength(1.0f)) << "already at the maximum";
    EXPECT_TRUE(hand->TrySetHandLength(0.0f));
    EXPECT_NEAR(hand->GetHandRestLength(), 0.25f, 1e-4f);
    EXPECT_FALSE(hand->TryDecreaseHandLength(1.0f)) << "already at the minimum";
    EXPECT_FALSE(hand->TrySetHandLength(0.25f + 0.00004f));
    EXPECT_TRUE(hand->TrySetHandLength(0.25f + 0.001f));
}

struct MoveCase {
    const char* what;
    Vector3 direction;          // the rope's lie from the shoulder
    std::vector<Vector3> points;  // or its shape, tip first
    Vector3 stick;
    bool pointerDown;
    int expect;  // +1 grows, -1 shrinks, 0 keeps its length
};

class HandMoveTest : public HandFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(HandMoveTest, GrowsAndShrinksByHeadingStickAndSlack) {
    const MoveCase& c = GetParam();
    const bool shaped = !c.points.empty();
    MakeHand(shaped ? static_cast<int>(c.points.size()) : 8, shaped ? 0.0f : 1.4f, {0, 1, 0}, c.direction,
             c.points);
    hand->increaseLengthAngle = 60;
    hand->decreaseLengthAngle = 60;
    hand->decreaseLengthBackAngle = 30;
    hand->decreaseLengthDistThreshold = 0.5f;
    hand->minIncreaseLengthSpeed = hand->maxIncreaseLengthSpeed = 2.0f;
    hand->decreaseLengthSpeed = 2.0f;
    hand->speedLengthLerp = 30.0f;
    hand->headSpeed = 0.0f;  // keep the shape: only the length is under test
    hand->slitherSpeedMin = hand->slitherSpeedMax = 0.0f;
    hand->StartMove();
    hand->isMoving = c.pointerDown;
    hand->movingDirection = c.stick;
    const float before = hand->GetHandRestLength();
    // Few frames: the hairpin unbends by itself and its tip turns outwards after about ten.
    StepFrames(8);
    const float after = hand->GetHandRestLength();
    if (c.expect > 0) {
        EXPECT_GT(after, before + 0.03f) << c.what;
    } else if (c.expect < 0) {
        EXPECT_LT(after, before - 0.03f) << c.what;
    } else {
        EXPECT_NEAR(after, before, 1e-5f) << c.what;
    }
}

// A hairpin: out along x = 0.5 to z = 2, back along x = 0 to the tip at z = 1, heading home.
const std::vector<Vector3> kHairpin = {{-0.5f, 0, 1}, {-0.5f, 0, 1.5f}, {-0.5f, 0, 2}, {0, 0, 2},
                                       {0, 0, 1.5f},  {0, 0, 1},        {0, 0, 0.5f},  {0, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, HandMoveTest,
    ::testing::Values(
        MoveCase{"straight out at full stick grows", {0, 0, 1}, {}, {0, 0, 1}, true, +1},
        MoveCase{"a light push never grows", {0, 0, 1}, {}, {0, 0, 0.6f}, true, 0},
        MoveCase{"pointer up changes nothing", {0, 0, 1}, {}, {0, 0, 1}, false, 0},
        MoveCase{"heading straight back does not grow", {0, 0, -1}, {}, {0, 0, -1}, true, 0},
        MoveCase{"heading home with slack shrinks", {}, kHairpin, {0, 0, -1}, true, -1},
        MoveCase{"heading home shrinks on a light push too", {}, kHairpin, {0, 0, -0.5f}, true, -1}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

TEST_F(HandFixture, ObstacleProbeSkipsExclusiveObjectsAndOtherLayers) {
    MakeHand(4, 0.3f);
    Transform* probe = &Entity::Create("Probe")->GetTransform();
    probe->SetPosition({0, 0.5f, 0});
    hand->raycastPoint = probe;
    hand->raycastDist = 2.0f;
    hand->raycastRadius = 0.2f;
    hand->raycastLayerMask = 1u << 8;
    EXPECT_FALSE(hand->IsObstacleAhead()) << "nothing ahead";

    Entity* near = StaticBox({0, 0.5f, 1.0f}, {1, 1, 0.2f}, 8);
    StaticBox({0, 0.5f, -1.0f}, {1, 1, 0.2f}, 8);  // behind the probe
    StaticBox({0, 0.5f, 0.5f}, {1, 1, 0.1f}, 9);   // ahead, on a layer the mask leaves out
    StepFrames(1);
    EXPECT_TRUE(hand->IsObstacleAhead());
    hand->raycastExclusiveObjects.push_back(&near->GetTransform());
    EXPECT_FALSE(hand->IsObstacleAhead()) << "the only hit is excluded";
    Entity* far = StaticBox({0, 0.5f, 1.6f}, {1, 1, 0.2f}, 8);
    StepFrames(1);
    EXPECT_TRUE(hand->IsObstacleAhead()) << "a hit beyond the excluded one counts";
    hand->raycastExclusiveObjects.push_back(&far->GetTransform());
    EXPECT_FALSE(hand->IsObstacleAhead());
}

TEST_F(HandFixture, ContactBookkeepingCountsOnlyTouchingContactsOfThisRope) {
    MakeHand(4, 0.3f);
    // A second rope under the same solver: its contacts are not the hand's.
    Entity::Options o;
    o.parent = &solver->GetTransform();
    o.active = false;
    Entity* other = Entity::Create("Other", o);
    other->GetTransform().SetPosition({3, 1, 0});
    Rope* otherRope = other->AddComponent<Rope>();
    otherRope->particleCount = 3;
    otherRope->length = 0.2f;
    other->SetActive(true);
    StepFrames(1);

    auto simplexOf = [&](const Rope& r, int ropeIndex) {
        const int particle = r.SolverIndices()[static_cast<size_t>(ropeIndex)];
        const auto simplices = solver->Simplices();
        for (size_t k = 0; k < simplices.size(); ++k)
            if (simplices[k] == particle) return static_cast<int>(k);
        return -1;
    };
    auto contact = [](int bodyA, float distance, Vector3 n) {
        RopeContact c;
        c.bodyA = bodyA;
        c.distance = distance;
        c.normal = {n.x, n.y, n.z, 7.0f};  // the fourth component is not a normal's
        return c;
    };
    hand->OnResetSurfaceInfo(*solver, 1.0f / 60.0f);
    const std::vector<RopeContact> contacts = {
        contact(simplexOf(*rope, 1), 0.004f, {0, 1, 0}),       // touching
        contact(simplexOf(*rope, 1), -0.01f, {1, 0, 0}),       // overlapping: touching too
        contact(simplexOf(*rope, 2), 0.005f, {0, 1, 0}),       // at the limit: not yet
        contact(simplexOf(*rope, 3), 0.02f, {0, 1, 0}),        // speculative, farther off
        contact(simplexOf(*otherRope, 0), -0.1f, {0, 1, 0}),   // another rope's particle
    };
    hand->OnAnalyzeContacts(*solver, contacts);
    EXPECT_EQ(hand->particlesTraction, (std::vector<float>{0, 1, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(hand->particlesSurfaceNormal[1], {1, 1, 0}));
    EXPECT_TRUE(Vector3::Approximately(hand->particlesSurfaceNormal[2], {0, 0, 0}));
    hand->OnResetSurfaceInfo(*solver, 1.0f / 60.0f);
    EXPECT_EQ(hand->particlesTraction, (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(HandFixture, ARopeLyingOnTheFloorHasTractionAndUpwardNormalsAfterASimulationStep) {
    StaticBox({0, -0.05f, 0}, {20, 0.1f, 20});
    solver->gravity = {0, -9.81f, 0};
    MakeHand(8, 1.4f, {0, 0.05f, 0});
    StepFrames(30);
    int touching = 0;
    for (size_t i = 0; i < hand->particlesTraction.size(); ++i) {
        if (hand->particlesTraction[i] == 0.0f) continue;
        ++touching;
        EXPECT_GT(hand->particlesSurfaceNormal[i].Normalized().y, 0.9f) << i;
    }
    EXPECT_GE(touching, 6);
}

TEST_F(HandFixture, ResetReturnsTheRopeToItsMinimumLengthAndInitialShape) {
    MakeHand(8, 1.4f);
    hand->minLength = 1.4f;
    hand->TrySetHandLength(2.2f);
    StepFrames(5);
    hand->OnReset();
    EXPECT_EQ(hand->currentState, hand->stateWaitForMove.get());
    EXPECT_NEAR(hand->GetHandRestLength(), 1.4f, 1e-4f);
    EXPECT_EQ(hand->GetHandPointsCount(), 8);
    StepFrames(1);
    EXPECT_NEAR(hand->GetDistanceToHandEnd(), 1.4f, 0.02f) << "straight again";
}

}  // namespace
}  // namespace lh::test
