/*
 * Checks ExclusiveRandom, one random vector helper, FloydWarshall and BalisticHelper against small
 * inputs whose answers can be worked out by hand. Tests that depend on chance compare sets of
 * results or fix the seed, so they don't rely on one particular order. The shortest-path matrices
 * are read as row = start, column = end, with Inf meaning no edge. The routine tests need the
 * engine fixture, since a calculation spread over frames advances only when StepFrames is called
 * and reports its end through a callback that counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"
#include "framework/utils/BalisticHelper.h"
#include "framework/utils/ExclusiveRandom.h"
#include "framework/utils/Extensions.h"
#include "framework/utils/FloydWarshall.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

constexpr int Inf = FloydWarshall::Infinity;

// The order within a round is random, so the three draws are compared as a multiset: a repeated or
// skipped letter would fail, a different order would not.
TEST(ExclusiveRandom, EachElementOncePerRoundThenANewRound) {
    ExclusiveRandom<char> picker({'a', 'b', 'c'});
    std::multiset<char> first;
    for (int i = 0; i < 3; ++i) first.insert(picker.GetNext());
    EXPECT_EQ(first, (std::multiset<char>{'a', 'b', 'c'}));
    EXPECT_FALSE(picker.HasNext());
    const char fourth = picker.GetNext();  // a new round starts by itself
    EXPECT_NE(std::string("abc").find(fourth), std::string::npos);
    // The fourth draw refilled the set with three elements and took one, leaving two.
    EXPECT_EQ(picker.elements.size(), 2u);
    picker.Reset();
    EXPECT_TRUE(picker.HasNext());
    EXPECT_EQ(picker.elements.size(), 3u);
}

TEST(ExclusiveRandom, OneElementComesEveryTimeAndAnEmptySetThrows) {
    ExclusiveRandom<int> one({7});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(one.GetNext(), 7);
    ExclusiveRandom<int> none;
    EXPECT_FALSE(none.HasNext());
    // A new round over no elements still has nothing to give, so the draw must throw instead of
    // refilling for ever.
    EXPECT_THROW(none.GetNext(), std::out_of_range);
}

TEST(ExclusiveRandom, RemovedElementsLeaveLaterRounds) {
    ExclusiveRandom<char> picker({'a', 'b', 'c'});
    picker.RemoveRange(std::vector<char>{'b'});
    for (int round = 0; round < 5; ++round) {
        // Two draws are exactly one round once 'b' is gone. Five rounds in a row show that a
        // refill doesn't bring it back.
        std::multiset<char> got{picker.GetNext(), picker.GetNext()};
        EXPECT_EQ(got, (std::multiset<char>{'a', 'c'}));
    }
}

TEST(ExtensionsRandomVector, PutsItsRandomComponentsOnVaryingAxes) {
    Random::Global().Seed(5);
    // Collects the axes that received a nonzero value.
    std::set<int> zeroAxes;
    for (int i = 0; i < 40; ++i) {
        const Vector3 v = Extensions::GetRandomVector3(1.0f, 1);
        const float c[3] = {v.x, v.y, v.z};
        int zeros = 0, nonZero = -1;
        for (int k = 0; k < 3; ++k) (c[k] == 0.0f ? ++zeros : nonZero = k);
        // At least two rather than exactly two, because the one random component may itself come
        // out as 0; nonZero then stays -1 and no axis is recorded.
        EXPECT_GE(zeros, 2);
        if (nonZero >= 0) zeroAxes.insert(nonZero);
    }
    EXPECT_EQ(zeroAxes.size(), 3u) << "the random component lands on every axis in 40 draws";
}

TEST(FloydWarshall, ShortestPathsAndUnreachablePairs) {
    FloydWarshall fw(3);
    // The direct edge 0 to 2 costs 10, while going through 1 costs 4 + 3 = 7, so the detour wins.
    fw.Calculate({{0, 4, 10}, {Inf, 0, 3}, {Inf, Inf, 0}});
    EXPECT_EQ(fw.GetDistance(0, 2), 7);
    EXPECT_EQ(fw.GetPath(0, 2), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(fw.GetDistance(2, 0), Inf);
    EXPECT_EQ(fw.path[2][0], -1);
    EXPECT_THROW(fw.GetPath(2, 0), std::out_of_range) << "no path is an error, not a bad index";
}

TEST(FloydWarshall, EqualRoutesKeepTheDirectEdgeAndNegativeEdgesRelax) {
    FloydWarshall tie(3);
    // Through 1 the cost is 2 + 3 = 5, the same as the direct edge. A route is replaced only by a
    // strictly shorter one, so the path stays {0, 2}.
    tie.Calculate({{0, 2, 5}, {Inf, 0, 3}, {Inf, Inf, 0}});
    EXPECT_EQ(tie.GetPath(0, 2), (std::vector<int>{0, 2}));
    FloydWarshall negative(3);
    // The direct edge costs 2, but 4 - 3 = 1 through the negative edge is cheaper.
    negative.Calculate({{0, 4, 2}, {Inf, 0, -3}, {Inf, Inf, 0}});
    EXPECT_EQ(negative.GetDistance(0, 2), 1);
    EXPECT_EQ(negative.GetPath(0, 2), (std::vector<int>{0, 1, 2}));
}

TEST(FloydWarshall, ANegativeCycleAndAWrongMatrixAreRefused) {
    FloydWarshall fw(2);
    // Going 0 to 1 and back costs 1 - 2 = -1, so each lap would shorten the path and no shortest
    // one exists.
    EXPECT_THROW(fw.Calculate({{0, 1}, {-2, 0}}), std::domain_error);
    EXPECT_THROW(fw.Calculate({{0, 1}}), std::invalid_argument);
    FloydWarshall empty(0);
    EXPECT_NO_THROW(empty.Calculate({}));
}

class FloydWarshallRoutine : public test::EngineFixture {};

class Host : public Component {};

TEST_F(FloydWarshallRoutine, SpreadsOperationsOverFramesAndFinishesOnce) {
    Host* host = Entity::Create("host")->AddComponent<Host>();
    FloydWarshall fw(2);
    int finished = 0;
    // 4 initialisations and 8 relaxations at 5 per frame: 4, then 5, then 3.
    host->StartRoutine(fw.CalculateCoroutine({{0, 1}, {Inf, 0}}, 5, [&] { ++finished; }));
    // The first slice already runs inside StartRoutine, which is why three slices need only two
    // stepped frames.
    EXPECT_EQ(finished, 0);
    StepFrames(1);
    EXPECT_EQ(finished, 0);
    StepFrames(1);
    EXPECT_EQ(finished, 1);
    StepFrames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(fw.GetDistance(0, 1), 1);
    // A budget of 0 would never advance, and it is refused by the call itself, before a host has a
    // routine to run.
    EXPECT_THROW((void)fw.CalculateCoroutine({{0, 1}, {Inf, 0}}, 0, nullptr), std::invalid_argument);
}

// The routine points at its FloydWarshall: the object dying or being replaced mid-calculation
// stops the routine instead of letting it write through a dangling pointer.
TEST_F(FloydWarshallRoutine, StopsWhenItsObjectDiesOrIsReplacedMidCalculation) {
    // A ring 0 to 1 to 2 to 0 with edges of 1. Three nodes take 9 initialisations and 27
    // relaxations, at least nine slices at 4 per frame, so one stepped frame stops in the middle
    // and 20 are more than enough to finish.
    const FloydWarshall::Matrix adj{{0, 1, Inf}, {Inf, 0, 1}, {1, Inf, 0}};
    Host* host = Entity::Create("host")->AddComponent<Host>();
    int finished = 0;
    {
        auto fw = std::make_unique<FloydWarshall>(3);
        host->StartRoutine(fw->CalculateCoroutine(adj, 4, [&] { ++finished; }));
        StepFrames(1);
    }
    StepFrames(20);
    EXPECT_EQ(finished, 0);

    FloydWarshall moved(3);
    host->StartRoutine(moved.CalculateCoroutine(adj, 4, [&] { ++finished; }));
    StepFrames(1);
    // The routine was started on moved, so moving from it must end that routine; it doesn't carry
    // on in taken.
    FloydWarshall taken(std::move(moved));
    FloydWarshall resized(3);
    host->StartRoutine(resized.CalculateCoroutine(adj, 4, [&] { ++finished; }));
    StepFrames(1);
    resized = FloydWarshall(1);
    StepFrames(20);
    EXPECT_EQ(finished, 0);

    // Copying leaves the original's routine running; the copy runs its own.
    FloydWarshall original(3);
    host->StartRoutine(original.CalculateCoroutine(adj, 4, [&] { ++finished; }));
    FloydWarshall copy(original);
    host->StartRoutine(copy.CalculateCoroutine(adj, 4, [&] { ++finished; }));
    StepFrames(20);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(copy.GetDistance(0, 2), 2);
}

TEST(BalisticHelper, ClosedFormMatchesAnIntegratedFlight) {
    const Vector3 g{0, -10, 0};
    // x is 1 * 2 = 2 and y is 2 * 2 - 10 * 2 * 2 / 2 = -16. The velocity call below inverts the
    // same flight.
    EXPECT_EQ(BalisticHelper::CalculatePosition({0, 0, 0}, {1, 2, 0}, 2, g), (Vector3{2, -16, 0}));
    const Vector3 v = BalisticHelper::CalculateVelocity({0, 0, 0}, {2, -16, 0}, 2, g);
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.y, 2, 1e-5);
    // Semi-implicit steps of 1 ms land within a centimetre of the closed form.
    Vector3 p{0, 0, 0}, vel{3, 7, -1};
    const float dt = 0.001f;
    for (int i = 0; i < 1500; ++i) {
        // Half a step of gravity is added first, so each step moves at its mid-step velocity; 1500
        // steps of 0.001 s give the 1.5 s used below.
        p = p + (vel + g * (dt * 0.5f)) * dt;
        vel = vel + g * dt;
    }
    const Vector3 exact = BalisticHelper::CalculatePosition({0, 0, 0}, {3, 7, -1}, 1.5f, g);
    EXPECT_LT(Vector3::Distance(p, exact), 0.01f);
}

TEST(BalisticHelper, PathPointsAndRefusedTimes) {
    // The stale point must not survive: steps of 0.25 over 1 s give times 0, 0.25, 0.5, 0.75 and
    // 1, five points in all.
    std::vector<Vector3> points{{9, 9, 9}};
    BalisticHelper::CalculatePathByVelocity(points, {}, {1, 0, 0}, 1, 0.25f, {});
    EXPECT_EQ(points.size(), 5u);
    // 0.3 doesn't divide 1 evenly: 0, 0.3, 0.6 and 0.9 are followed by a last point at the full
    // time, so x still ends at 1.
    BalisticHelper::CalculatePathByVelocity(points, {}, {1, 0, 0}, 1, 0.3f, {});
    ASSERT_EQ(points.size(), 5u);
    EXPECT_FLOAT_EQ(points.back().x, 1.0f);
    EXPECT_THROW(BalisticHelper::CalculatePathByVelocity(points, {}, {}, 1, 0, {}), std::invalid_argument);
    EXPECT_THROW(BalisticHelper::CalculatePathByVelocity(points, {}, {}, 1, -1, {}), std::invalid_argument);
    EXPECT_THROW(BalisticHelper::CalculateVelocity({}, {1, 0, 0}, 0, {}), std::invalid_argument);
}

}  // namespace
}  // namespace lh
