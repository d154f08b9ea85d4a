// The length cursor's particle order, the index tables, reset and the shoulder pin.
#include <gtest/gtest.h>

#include "tests/engine/rope/RopeFixture.h"

namespace lh::test {
namespace {

using RopeCursorOrder = RopeFixture;

TEST_F(RopeCursorOrder, GrowingAddsParticlesBetweenTipAndParticleOneAndShrinkingRemovesTheNewest) {
    // Four particles 0.1 apart: rest length 0.3, the tip 0.3 ahead of the shoulder along +z.
    Rope* rope = MakeRope(4, 0.3f, {0, 1, 0}, {0, 0, 1}, 10);
    RopeCursor* cursor = rope->GetComponent<RopeCursor>();
    ASSERT_EQ(Order(*rope), (std::vector<int>{0, 1, 2, 3}));
    Vector3 tip = Position(*rope, 0), one = Position(*rope, 1);

    // 0.25 more: the segment at particle 1 grows to 0.35 and splits three times.
    EXPECT_NEAR(cursor->ChangeLength(0.55f), 0.55f, 1e-5f);
    EXPECT_EQ(Order(*rope), (std::vector<int>{0, 4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(rope->ActiveParticleCount(), 7);
    EXPECT_NEAR(rope->RestLength(), 0.55f, 1e-5f);
    const float rests[] = {0.1f, 0.1f, 0.1f, 0.05f, 0.1f, 0.1f};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(rope->SegmentRestLength(k), rests[k], 1e-5f) << k;
    // The tip side moved out along the rope by the growth, so every segment starts at its rest
    // length: the tip 0.35 beyond particle 1, the new particles between them, the first nearest
    // the tip.
    const Vector3 out = (tip - one).Normalized();
    EXPECT_TRUE(Vector3::Approximately(Position(*rope, 0), one + out * 0.35f, 1e-5f));
    float along = 0.35f;
    for (int idx : {4, 5, 6}) {
        along -= 0.1f;
        EXPECT_TRUE(Vector3::Approximately(Position(*rope, idx), one + out * along, 1e-5f)) << idx;
    }
    EXPECT_TRUE(Vector3::Approximately(Position(*rope, 1), one, 1e-6f)) << "the shoulder side stays";

    EXPECT_NEAR(cursor->ChangeLength(0.5f), 0.5f, 1e-5f);
    EXPECT_EQ(Order(*rope), (std::vector<int>{0, 4, 5, 1, 2, 3})) << "particle 6 goes first";
    EXPECT_NEAR(cursor->ChangeLength(0.3f), 0.3f, 1e-5f);
    EXPECT_EQ(Order(*rope), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(cursor->ChangeLength(0.42f), 0.42f, 1e-5f);
    EXPECT_EQ(Order(*rope), (std::vector<int>{0, 4, 5, 1, 2, 3}))
        << "the freed indices are taken again in order";
}

TEST_F(RopeCursorOrder, LengthIsClampedToWhatTheRopeCanReach) {
    Rope* rope = MakeRope(4, 0.3f, {0, 1, 0}, {0, 0, 1}, 6);
    RopeCursor* cursor = rope->GetComponent<RopeCursor>();
    // Beyond particle 1 the rope keeps 0.2 of rest length; the tip segment may shrink to 1 % of 0.1.
    EXPECT_NEAR(cursor->ChangeLength(0.0f), 0.201f, 1e-5f);
    EXPECT_EQ(rope->ActiveParticleCount(), 4) << "the initial particles stay";
    // Six particles at most: two added, the segment at particle 1 up to a full segment.
    EXPECT_NEAR(cursor->ChangeLength(5.0f), 0.5f, 1e-5f);
    EXPECT_EQ(Order(*rope), (std::vector<int>{0, 4, 5, 1, 2, 3}));
}

TEST_F(RopeCursorOrder, EveryNewSegmentStaysAboveTheFloor) {
    // Segments of 0.1, a floor of 1 % (0.001). A jump that lands on whole segments, and growth
    // per frame in steps below and above the floor, then shrinking back the same way.
    struct Case {
        const char* name;
        float step;  // per change; 0: one jump
    };
    for (const Case& c : {Case{"one jump 0.3 to 0.6", 0.0f}, Case{"0.0004 per frame", 0.0004f},
                          Case{"0.0123 per frame", 0.0123f}}) {
        SCOPED_TRACE(c.name);
        Rope* rope = MakeRope(4, 0.3f, {0, 1, 0}, {0, 0, 1}, 40);
        RopeCursor* cursor = rope->GetComponent<RopeCursor>();
        const float floor = 0.01f * rope->SegmentLength();
        auto check = [&](float target) {
            EXPECT_NEAR(rope->RestLength(), target, 1e-4f);
            auto order = rope->Order();
            for (int k = 0; k + 1 < rope->ActiveParticleCount(); ++k) {
                ASSERT_GE(rope->SegmentRestLength(k), floor * 0.999f) << "segment " << k << " at " << target;
                // A straight rope stays straight with every segment at its rest length: the
                // change is taken up where the rope changed, not left for the solver.
                const float length = Vector3::Distance(Position(*rope, order[static_cast<size_t>(k)]),
                                                       Position(*rope, order[static_cast<size_t>(k) + 1]));
                ASSERT_NEAR(length, rope->SegmentRestLength(k), 1e-5f) << "segment " << k << " at " << target;
            }
        };
        std::vector<float> targets;
        if (c.step == 0.0f) targets = {0.6f};
        for (float l = 0.3f + c.step; c.step > 0.0f && l < 0.6f; l += c.step) targets.push_back(l);
        for (float l = 0.6f; c.step > 0.0f && l > 0.3f; l -= c.step) targets.push_back(l);
        for (float target : targets) {
            cursor->ChangeLength(target);
            check(target);
        }
        World::DestroyImmediate(&rope->GetEntity());
    }
}

TEST_F(RopeCursorOrder, TablesMapRopeIndicesSolverIndicesAndSimplices) {
    Rope* first = MakeRope(3, 0.2f, {0, 1, 0}, {0, 0, 1}, 5);
    Rope* second = MakeRope(4, 0.3f, {2, 1, 0}, {0, 0, 1}, 6);
    second->GetComponent<RopeCursor>()->ChangeLength(0.35f);  // adds particle 4
    int active = 0;
    for (Rope* r : {first, second}) {
        auto solverIndex = r->SolverIndices();
        for (int idx : r->Order()) {
            ParticleOwner owner =
                solver_->ParticleToActor()[static_cast<size_t>(solverIndex[static_cast<size_t>(idx)])];
            EXPECT_EQ(owner.rope, r);
            EXPECT_EQ(owner.indexInRope, idx);
            ++active;
        }
    }
    // Every simplex names an active particle, each once.
    auto simplices = solver_->Simplices();
    ASSERT_EQ(static_cast<int>(simplices.size()), active);
    std::vector<int> seen(simplices.begin(), simplices.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    for (int s : simplices) EXPECT_NE(solver_->ParticleToActor()[static_cast<size_t>(s)].rope, nullptr);
    // A free slot of a rope names no rope.
    int freeSlot = first->SolverIndices()[4];
    EXPECT_EQ(solver_->ParticleToActor()[static_cast<size_t>(freeSlot)].rope, nullptr);
}

TEST_F(RopeCursorOrder, CursorWithoutASimulatedRopeLogsAnError) {
    Entity* e = Entity::Create("Loose");
    e->AddComponent<Rope>();
    auto* cursor = e->AddComponent<RopeCursor>();
    CapturingLogSink log;
    EXPECT_EQ(cursor->ChangeLength(2.0f), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "RopeCursor"), 1);
}

TEST_F(RopeCursorOrder, ResetPutsParticlesBackOnTheInitialShapeKeepingTheLength) {
    Rope* rope = MakeRope(5, 0.4f, {0, 1, 0}, {1, 0, 0}, 20);
    rope->GetComponent<RopeCursor>()->ChangeLength(0.6f);  // two added particles
    Step(90);                                              // falls and swings from the shoulder
    ASSERT_GT(Vector3::Distance(Position(*rope, 0), {0.4f, 1, 0}), 0.1f);
    rope->ResetParticles();
    // Along +x from the shoulder: particles 4, 3, 2, 1 where they started, then the added ones
    // and the tip continue the line a segment apart.
    auto order = rope->Order();
    float along = 0.0f;
    for (int place = static_cast<int>(order.size()) - 1; place >= 0; --place) {
        EXPECT_TRUE(
            Vector3::Approximately(Position(*rope, order[static_cast<size_t>(place)]), {along, 1, 0}, 1e-5f))
            << "place " << place;
        if (place > 0) along += rope->SegmentRestLength(place - 1);
    }
    EXPECT_NEAR(along, 0.6f, 1e-5f);
    for (int idx : order)
        EXPECT_EQ(solver_->Velocities()[static_cast<size_t>(rope->SolverIndices()[idx])].x, 0.0f);
}

TEST_F(RopeCursorOrder, ShoulderFollowsItsAttachment) {
    Entity* shoulder = Entity::Create("Shoulder");
    shoulder->GetTransform().SetPosition({0, 2, 0});
    Entity::Options o;
    o.parent = &solverEntity_->GetTransform();
    Entity* e = Entity::Create("Rope", o);
    e->GetTransform().SetPosition({0, 2, 0});
    e->SetActive(false);
    Rope* rope = e->AddComponent<Rope>();
    rope->particleCount = 10;
    rope->length = 1.0f;
    rope->direction = {1, 0, 0};
    rope->attachment = &shoulder->GetTransform();
    e->SetActive(true);
    for (int i = 0; i < 60; ++i) {
        shoulder->GetTransform().Translate({0.02f, 0, 0});
        Step();
    }
    EXPECT_TRUE(Vector3::Approximately(Position(*rope, 9), {1.2f, 2, 0}, 1e-4f));
    EXPECT_LT(WorstSegmentStretch(*rope), 1.01f);
    World::DestroyImmediate(shoulder);
    Step(10);
    EXPECT_TRUE(Vector3::Approximately(Position(*rope, 9), {1.2f, 2, 0}, 1e-4f))
        << "stays where it was pinned";
}

TEST(RopeSolverLifetime, OutlivesItsPhysicsWorldAndKeepsSteppingWithoutColliders) {
    World world;
    world.MakeCurrent();
    auto physics = std::make_unique<PhysicsWorld>();
    Entity* e = Entity::Create("Solver");
    auto* solver = e->AddComponent<RopeSolver>();
    Entity::Options o;
    o.parent = &e->GetTransform();
    o.active = false;
    Entity* r = Entity::Create("Rope", o);
    Rope* rope = r->AddComponent<Rope>();
    rope->particleCount = 4;
    rope->length = 0.3f;
    rope->pinShoulder = false;
    r->SetActive(true);
    physics->Step(1.0f / 60.0f);
    physics.reset();
    float y = solver->Positions()[static_cast<size_t>(rope->SolverIndices()[0])].y;
    solver->Step(1.0f / 60.0f);
    EXPECT_LT(solver->Positions()[static_cast<size_t>(rope->SolverIndices()[0])].y, y) << "it falls freely";
    solver->SetEnabled(false);  // leaves no dead physics world to unregister from
    EXPECT_FALSE(rope->IsBuilt());
}

}  // namespace
}  // namespace lh::test
