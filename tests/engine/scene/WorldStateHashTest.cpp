/*
 * Checks that the world's hash follows from its state alone: equal worlds hash alike, and one
 * changed property shows. A base hash is taken from a two-entity world; each case then changes
 * that same world, compares, and undoes the change, so every case relies on the undo before it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/World.h"
#include "engine/scene/WorldStateHash.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

using WorldStateHashTest = test::EngineFixture;

// Every change a replay could get wrong changes the hash; building the same world again does not.
TEST_F(WorldStateHashTest, TellsApartEachChangeOfNamePoseActivityOrShape) {
    struct Built {
        Entity* root;
        Entity* child;
    };
    auto build = [] {
        Entity* root = Entity::Create("root");
        Entity* child = Entity::Create("child", {.parent = &root->GetTransform()});
        child->GetTransform().SetLocalPosition({1, 2, 3});
        return Built{root, child};
    };
    Built b = build();
    const uint64_t base = WorldStateHash(GetWorld());
    World::DestroyImmediate(b.root);
    // The old pointers died with the first tree, so b has to take the new ones.
    b = build();
    EXPECT_EQ(WorldStateHash(GetWorld()), base) << "the same world, built again";

    struct Case {
        const char* what;
        std::function<void(Built&)> change, undo;
    };
    // Between 2 and 4, neighbouring floats are 2^-22 (about 2.4e-7) apart, so 3.0000002f rounds to
    // the float right after 3.
    const Case cases[] = {
        {"one bit of a position",
         [](Built& w) { w.child->GetTransform().SetLocalPosition({1, 2, 3.0000002f}); },
         [](Built& w) { w.child->GetTransform().SetLocalPosition({1, 2, 3}); }},
        {"a rotation", [](Built& w) { w.child->GetTransform().SetLocalRotation(Quaternion::Euler(0, 1, 0)); },
         [](Built& w) { w.child->GetTransform().SetLocalRotation(Quaternion::Identity()); }},
        {"a scale", [](Built& w) { w.root->GetTransform().SetLocalScale({2, 1, 1}); },
         [](Built& w) { w.root->GetTransform().SetLocalScale({1, 1, 1}); }},
        {"activity", [](Built& w) { w.child->SetActive(false); }, [](Built& w) { w.child->SetActive(true); }},
        {"a name", [](Built& w) { w.child->SetName("kid"); }, [](Built& w) { w.child->SetName("child"); }},
    };
    for (const Case& c : cases) {
        c.change(b);
        EXPECT_NE(WorldStateHash(GetWorld()), base) << c.what;
        c.undo(b);
        // This also guards the next case, which has to start from the base state.
        EXPECT_EQ(WorldStateHash(GetWorld()), base) << c.what << " undone";
    }
    // The same entities in another tree are another state.
    Entity* extra = Entity::Create("child");
    // The names left are still root and child, but child is now a second root.
    World::DestroyImmediate(b.child);
    EXPECT_NE(WorldStateHash(GetWorld()), base);
    World::DestroyImmediate(extra);
}

}  // namespace
}  // namespace lh
