// Colliders changed between steps under a rope resting on them: the rope follows what the
// physics world has now, never what it had.
#include <functional>

#include "tests/engine/rope/RopeFixture.h"

namespace lh::test {
namespace {

using RopeColliderChange = RopeFixture;

// Lets a rope settle on a box, changes the box in one way, and expects the rope to settle at the
// new surface, or on the floor once the box no longer collides.
TEST_F(RopeColliderChange, RopeFollowsAColliderChangedUnderIt) {
    struct Case {
        const char* name;
        std::function<void(Entity& box)> change;
        // The box's centre height plus half its height: moved up, 0.5 + 0.1 = 0.6; made taller,
        // 0.4 + 0.3 = 0.7; centre raised, 0.4 + 0.1 + 0.1 = 0.6.
        float topAfter;  // where the rope must rest afterwards (its particles' lowest centre, less a radius)
    };
    // A 2 × 0.2 × 2 box whose top is at y = 0.5, over a floor at 0.
    const Case cases[] = {
        {"moved up", [](Entity& b) { b.GetTransform().SetPosition({0, 0.5f, 0}); }, 0.6f},
        {"moved down", [](Entity& b) { b.GetTransform().SetPosition({0, 0.2f, 0}); }, 0.3f},
        {"made taller", [](Entity& b) { b.GetComponent<BoxCollider>()->SetSize({2, 0.6f, 2}); }, 0.7f},
        {"centre raised", [](Entity& b) { b.GetComponent<BoxCollider>()->SetCenter({0, 0.1f, 0}); }, 0.6f},
        {"disabled", [](Entity& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }, 0.0f},
        {"deactivated", [](Entity& b) { b.SetActive(false); }, 0.0f},
        {"destroyed", [](Entity& b) { World::DestroyImmediate(&b); }, 0.0f},
        {"collider destroyed", [](Entity& b) { World::DestroyImmediate(b.GetComponent<BoxCollider>()); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world_.UnloadScene();
        solverEntity_ = Entity::Create("Solver");
        solver_ = solverEntity_->AddComponent<RopeSolver>();
        Floor();
        Entity* box = StaticBox({0, 0.4f, 0}, {2, 0.2f, 2});
        // Not pinned, since a held shoulder would stay at its starting height when the surface
        // moves.
        Rope* rope = MakeRope(16, 1.5f, {-0.75f, 0.55f, 0}, {1, 0, 0}, 16, 0, false);
        Step(40);
        // May destroy the box, so the pointer is not used from here on.
        c.change(*box);
        Step(60);
        // Stops the case here because std::min and std::max below skip a NaN height and would
        // report a plausible range.
        ASSERT_TRUE(AllFinite(*rope));
        float lowest = 1e9f, highest = -1e9f;
        for (int idx : rope->Order()) {
            lowest = std::min(lowest, Position(*rope, idx).y - rope->radius);
            highest = std::max(highest, Position(*rope, idx).y - rope->radius);
        }
        EXPECT_NEAR(lowest, c.topAfter, 0.02f) << "it rests on the surface";
        EXPECT_LT(highest, c.topAfter + 0.05f) << "and is not thrown";
    }
}

TEST_F(RopeColliderChange, FastKinematicBoxSweepsTheRopeWithoutPassingThroughIt) {
    Floor();
    Rope* rope = MakeRope(20, 2.0f, {0, 0.05f, -1}, {0, 0, 1}, 20, 0, false);
    Entity* pusher = StaticBox({-1, 0.25f, 0}, {0.1f, 0.5f, 3});
    pusher->AddComponent<Rigidbody>()->SetKinematic(true);
    Step(20);
    for (int i = 0; i < 40; ++i) {
        // A box 0.1 wide moving 0.5 at a time leaves gaps of 0.4 between its positions. A test of
        // the end positions alone could miss a particle standing in a gap.
        pusher->GetTransform().Translate({30.0f / 60.0f, 0, 0});  // 30 units/s, five widths a step
        Step();
        // The box is 0.1 wide, so its leading face is 0.05 ahead of its centre.
        const float front = pusher->GetTransform().Position().x + 0.05f;
        for (int idx : rope->Order())
            if (Position(*rope, idx).x < front + rope->radius - 0.02f) {
                ADD_FAILURE() << "particle " << idx << " behind the box front at step " << i;
                return;
            }
    }
    // A NaN x is not less than the front, so the loop above would not notice it.
    EXPECT_TRUE(AllFinite(*rope));
    EXPECT_LT(WorstSegmentStretch(*rope), 1.05f);
}

}  // namespace
}  // namespace lh::test
