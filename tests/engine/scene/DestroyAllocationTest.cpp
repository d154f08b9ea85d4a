// Counts every heap allocation of this test program (the shared counting allocator), so that
// destroying entities in play can be shown to take nothing new once the world is warm.
#include <gtest/gtest.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

int g_destroyed = 0;

class Counted : public Component {
protected:
    void OnDestroy() override { ++g_destroyed; }
};

using DestroyAllocations = test::EngineFixture;

// A root with two children, one of them with a child of its own: what a fallen staff or a
// spent effect is made of.
Entity* MakeSubtree() {
    Entity* root = Entity::Create("root");
    root->AddComponent<Counted>();
    Entity* a = Entity::Create("a", {.parent = &root->GetTransform()});
    a->AddComponent<Counted>();
    Entity::Create("b", {.parent = &root->GetTransform()})->AddComponent<Counted>();
    Entity::Create("a1", {.parent = &a->GetTransform()})->AddComponent<Counted>();
    return root;
}

TEST_F(DestroyAllocations, DestroyingSubtreesInPlayAllocatesNothingOnceWarm) {
    constexpr int kPerFrame = 4, kFrames = 5;
    std::vector<Ref<Entity>> roots;
    for (int i = 0; i < kPerFrame * (kFrames + 1); ++i) roots.emplace_back(MakeSubtree());
    StepFrames(2);
    g_destroyed = 0;
    // Warm-up: one frame's worth, so the world's destroy lists reach their size.
    for (int i = 0; i < kPerFrame; ++i) World::Destroy(roots[static_cast<size_t>(i)].Get());
    StepFrames(1);
    ASSERT_EQ(g_destroyed, 4 * kPerFrame);
    const bench::AllocationScope allocations;
    for (int f = 1; f <= kFrames; ++f) {
        for (int i = 0; i < kPerFrame; ++i) World::Destroy(roots[static_cast<size_t>(f * kPerFrame + i)].Get());
        StepFrames(1);
    }
    EXPECT_EQ(allocations.Count(), 0u) << "allocations while destroying " << kFrames << " frames' subtrees";
    EXPECT_EQ(g_destroyed, 4 * kPerFrame * (kFrames + 1));
    for (const Ref<Entity>& r : roots) EXPECT_FALSE(r) << "every subtree is gone";
}

}  // namespace
}  // namespace lh
