// Counts every heap allocation of this test program (the shared counting allocator), so
// that steady tween play can be shown to allocate nothing.
#include <gtest/gtest.h>

#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace {
// Allocations so far in this test program (the shared counter replaces operator new).
long AllocationsSoFar() { return static_cast<long>(lh::bench::AllocationCount()); }
}  // namespace

namespace lh {
namespace {

using TweenAllocations = test::TweenFixture;

/// One round of what the game does all the time: tweens of transforms and floats, delay
/// sequences with callbacks and ids, some killed early, all played out.
void PlayRound(TweenEngine& engine, std::vector<Transform*>& targets, int& calls) {
    for (size_t i = 0; i < targets.size(); ++i) {
        Transform& t = *targets[i];
        Tween::MoveLocalTo(t, {1, 2, 3}, 0.5f).SetEase(Ease::OutBack);
        Tween::Float(0, 1, 0.25f, [&calls](float) { ++calls; }).SetId("c.p");
        if (i % 4 == 0) {
            Sequence s = Sequence::Create()
                             .Append(Sequence::Create().AppendInterval(0.25f))
                             .Append(Sequence::Create().AppendCallback([&calls] { ++calls; }))
                             .Join(Tween::ScaleTo(t, 2.0f, 0.25f))
                             .SetId("press")
                             .SetLoops(2, LoopType::Yoyo)
                             .OnKill([&calls] { ++calls; });
            if (i % 8 == 0) s.Kill(i % 16 == 0);
        }
    }
    for (int f = 0; f < 70; ++f) engine.Update(UpdatePhase::Normal, 1.0f / 60.0f, 1.0f / 60.0f);
    engine.KillById("c.p");
}

TEST_F(TweenAllocations, SteadyPlayAllocatesNothingOnceWarm) {
    std::vector<Transform*> targets;
    for (int i = 0; i < 64; ++i) targets.push_back(&NewTransform());
    int calls = 0;
    PlayRound(engine_, targets, calls);  // warm-up: pools and lists reach their size
    ASSERT_EQ(engine_.AliveTweens(), 0u);
    long before = AllocationsSoFar();
    for (int round = 0; round < 5; ++round) PlayRound(engine_, targets, calls);
    long after = AllocationsSoFar();
    EXPECT_EQ(after - before, 0) << "allocations in five warm rounds";
    EXPECT_GT(calls, 0);
    EXPECT_EQ(engine_.AliveTweens(), 0u);
    EXPECT_EQ(engine_.AliveSequences(), 0u);
}

}  // namespace
}  // namespace lh
