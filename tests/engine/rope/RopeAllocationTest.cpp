// A steady rope simulation touches no heap, from a new physics world's first step on.
#include <gtest/gtest.h>

#include "bench/support/AllocationCounter.h"
#include "tests/engine/rope/RopeFixture.h"

namespace lh::test {
namespace {

using RopeAllocation = RopeFixture;

TEST_F(RopeAllocation, StepsOfAGrowingRopeOverCollidersAllocateNothingFromTheFirstOne) {
    Floor();
    StaticBox({1.5f, 0.15f, 0}, {0.4f, 0.3f, 0.4f});
    StaticBox({2.5f, 0.15f, 0.1f}, {0.4f, 0.3f, 0.4f});
    // Falls over the boxes onto the floor while the cursor grows and shrinks it by a particle
    // every few steps; its tip is swung along, so that it also meets itself.
    Rope* rope = MakeRope(40, 3.0f, {0, 0.4f, 0}, {1, 0, 0}, 60);
    RopeCursor* cursor = rope->GetComponent<RopeCursor>();
    const int tip = rope->SolverIndices()[0];
    uint64_t allocations = 0;
    int most = 0;
    for (int i = 0; i < 300; ++i) {
        const float t = static_cast<float>(i) * kDt;
        world_.RunPhysicsStep();
        bench::AllocationScope scope;
        cursor->ChangeLength(3.0f + 1.0f * std::sin(t));
        Vector4& v = solver_->Velocities()[static_cast<size_t>(tip)];
        v.x = 3.0f * std::cos(2 * t);
        v.z = 3.0f * std::sin(2 * t);
        physics_.Step(kDt);
        allocations += scope.Count();
        world_.EndFrame();
        most = std::max(most, rope->ActiveParticleCount());
    }
    EXPECT_GT(most, 50) << "it grew";
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace lh::test
