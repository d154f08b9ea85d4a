// Counts every heap allocation of this test program (the shared counting allocator), so that a
// warmed pool's round trips can be shown to allocate nothing: the element's first sequence, its
// particle buffer and its move back under the holder included.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/render/RegisterRenderContent.h"
#include "engine/tween/TweenEngine.h"
#include "framework/core/AutoReturnablePoolableParticle.h"
#include "framework/core/PoolsManager.h"
#include "tests/framework/core/FrameworkFixture.h"
#include "tests/framework/core/TweenDriver.h"

namespace lh {
namespace {

class BurstParticle : public AutoReturnablePoolableParticle {};

class PoolAllocationTest : public test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        GetEngine().AddSystem(&driver_);
        GetEngine().AddTypeRegistration([](TypeRegistry& r) {
            RegisterRenderContent(r);
            r.Component<BurstParticle>("BurstParticle");
        });
        WriteResource("Burst", R"({"template": "Burst", "object": {"name": "Burst", "components": [
            {"type": "ParticleSystem", "main": {"duration": 0.5, "loop": false, "playOnAwake": false,
             "maxParticles": 50}, "emission": {"rateOverTime": 40}},
            {"type": "BurstParticle"}]}})");
        StartFramework();
        stage_ = Entity::Create("Stage");
    }

    /// A burst as staff falling together make one: `count` elements out and playing at once,
    /// then frames until the pool has them all back. Each element handed out goes to `out`.
    /// Like the game's pop-ups they play under a scene entity, so the return moves them back
    /// from the scene to the persistent holder.
    void Burst(size_t count, std::vector<BurstParticle*>& out) {
        for (size_t i = 0; i < count; ++i) {
            BurstParticle* p = PoolsManager::RetrieveElement<BurstParticle>();
            if (!p) break;
            p->GetTransform().SetParent(&stage_->GetTransform());
            p->Play();
            out.push_back(p);
        }
        StepFrames(40);
    }

    Pool& BurstPool() { return *PoolsManager::FindPool(typeid(BurstParticle)); }

    Entity* stage_ = nullptr;
    TweenEngine tweens_;
    test::TweenDriver driver_{tweens_};
};

TEST_F(PoolAllocationTest, WarmPoolRoundTripsAllocateNothingEvenForCopiesNeverUsedBefore) {
    constexpr size_t kBurst = 8;
    // Warm-up: the tween engine, the particle list and the pool's own lists reach a burst's size.
    std::vector<BurstParticle*> warm;
    Burst(kBurst, warm);
    const std::set<BurstParticle*> used(warm.begin(), warm.end());
    ASSERT_EQ(used.size(), kBurst);
    ASSERT_EQ(BurstPool().ActiveCount(), 0u) << "every element came back";
    // What a level's start does: copies for every staff, most of them never out yet; the
    // level's first frame goes with it.
    PoolsManager::Prewarm<BurstParticle>(4 * kBurst);
    StepFrames(1);
    std::vector<BurstParticle*> measured;
    measured.reserve(3 * kBurst);
    const bench::AllocationScope allocations;
    for (int round = 0; round < 3; ++round) Burst(kBurst, measured);
    EXPECT_EQ(allocations.Count(), 0u) << "allocations in three bursts from a warmed pool";
    EXPECT_EQ(BurstPool().ActiveCount(), 0u);
    size_t fresh = 0;
    for (BurstParticle* p : measured) fresh += used.count(p) == 0 ? 1 : 0;
    EXPECT_GT(fresh, 0u) << "the rounds must include copies on their first use";
}

}  // namespace
}  // namespace lh
