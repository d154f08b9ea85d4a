// Impossible values written into a solver between steps: the step neither crashes nor hangs,
// and one rope's bad particle does not poison the ropes beside it.
#include <functional>
#include <limits>

#include "tests/engine/rope/RopeFixture.h"

namespace lh::test {
namespace {

using RopeBadValue = RopeFixture;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Writes one bad value into the middle of a rope that touches another, then expects both ropes
// finite and the damaged one back at its normal segment lengths.
TEST_F(RopeBadValue, NonFiniteParticleStaysInItsOwnRopeAndIsRecovered) {
    struct Case {
        const char* name;
        bool position;  // else the velocity
        float value;
    };
    // 1e20 is itself a finite float, but its square, 1e40, is past the float maximum of about
    // 3.4e38. A finiteness test on the coordinate alone would let it through to an infinite
    // squared length.
    for (const Case& c : {Case{"NaN position", true, kNaN}, Case{"infinite position", true, kInf},
                          Case{"position too far to square", true, 1e20f}, Case{"NaN velocity", false, kNaN}, Case{"infinite velocity", false, -kInf}}) {
        SCOPED_TRACE(c.name);
        // Unloading ends the previous case's solver, so both fixture pointers must be set again
        // before MakeRope, which parents the rope to solverEntity_.
        world_.UnloadScene();
        solverEntity_ = Entity::Create("Solver");
        solver_ = solverEntity_->AddComponent<RopeSolver>();
        Floor();
        // Two ropes lying across each other on a floor, so that they collide.
        Rope* bad = MakeRope(16, 1.5f, {-0.75f, 0.05f, 0}, {1, 0, 0});
        Rope* good = MakeRope(16, 1.5f, {0, 0.16f, -0.75f}, {0, 0, 1});
        Step(30);
        // Two lookups: Order gives the rope index at a place counted from the tip, SolverIndices
        // the slot of that index in the solver's arrays. Place 8 of 16 is 7 segments of 0.1 from
        // the shoulder, x = -0.05 when built, right beside the other rope at x = 0.
        auto slot = static_cast<size_t>(bad->SolverIndices()[static_cast<size_t>(bad->Order()[8])]);
        Vector4& written = c.position ? solver_->Positions()[slot] : solver_->Velocities()[slot];
        written.x = c.value;
        written.y = c.value;
        Step(30);
        EXPECT_TRUE(AllFinite(*good));
        EXPECT_TRUE(AllFinite(*bad)) << "the bad particle is put back";
        // WorstSegmentStretch takes std::max(worst, length), which keeps worst when the length is
        // NaN. This check would pass on a NaN rope, so it means something only together with
        // AllFinite.
        EXPECT_LT(WorstSegmentStretch(*bad), 1.05f);
    }
}

// Builds a rope with one impossible field beside a good one. The good rope must keep both finite
// positions and its segment lengths; the bad one is held to finite positions only.
TEST_F(RopeBadValue, ImpossibleRopeFieldsPoisonNeitherThatRopeNorItsNeighbour) {
    struct Case {
        const char* name;
        std::function<void(Rope&)> set;
        const char* error;  // what the build logs, or null: the step copes (fields read every step)
    };
    const Case cases[] = {
        {"radius NaN", [](Rope& r) { r.radius = kNaN; }, "Rope: radius"},
        {"radius infinite", [](Rope& r) { r.radius = kInf; }, "Rope: radius"},
        {"radius negative", [](Rope& r) { r.radius = -0.05f; }, "Rope: radius"},
        {"length NaN", [](Rope& r) { r.length = kNaN; }, "Rope: length"},
        {"length infinite", [](Rope& r) { r.length = kInf; }, "Rope: length"},
        {"length negative", [](Rope& r) { r.length = -1.0f; }, nullptr},
        {"a point NaN", [](Rope& r) { r.points = {{0, 0, 1}, {0, kNaN, 0.5f}, {0, 0, 0}}; }, "Rope: points"},
        {"mass NaN", [](Rope& r) { r.particleMass = kNaN; }, nullptr},
        {"mass negative", [](Rope& r) { r.particleMass = -1.0f; }, nullptr},
        {"bend stiffness NaN", [](Rope& r) { r.bendStiffness = kNaN; }, nullptr},
        {"stretch compliance NaN", [](Rope& r) { r.stretchCompliance = kNaN; }, nullptr},
        {"stretch compliance infinite", [](Rope& r) { r.stretchCompliance = kInf; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the rope is built, so that it hears what the build logs, and made anew for
        // each case, so that the count starts at zero.
        CapturingLogSink log;
        world_.UnloadScene();
        solverEntity_ = Entity::Create("Solver");
        solver_ = solverEntity_->AddComponent<RopeSolver>();
        Floor();
        Rope* good = MakeRope(16, 1.5f, {0, 0.16f, -0.75f}, {0, 0, 1});
        Entity::Options o;
        o.parent = &solverEntity_->GetTransform();
        Entity* e = Entity::Create("Bad", o);
        e->GetTransform().SetPosition({-0.75f, 0.05f, 0});
        // The rope is assembled by hand because MakeRope activates it before returning. Staying
        // inactive until the field is set makes the build itself meet the bad value.
        e->SetActive(false);
        Rope* bad = e->AddComponent<Rope>();
        bad->particleCount = 16;
        bad->length = 1.5f;
        bad->direction = {1, 0, 0};
        // Comes after the valid settings, so that it replaces one of them and the rest stay sound.
        c.set(*bad);
        e->SetActive(true);
        Step(30);
        EXPECT_TRUE(AllFinite(*good));
        EXPECT_LT(WorstSegmentStretch(*good), 1.05f);
        EXPECT_TRUE(AllFinite(*bad));
        // Exactly one message over the build and 30 steps: the error must not repeat at each step.
        // Cases with a null error make no claim about the log.
        if (c.error) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
        }
    }
}

// Each case drives one of the two counts out of range. The rope must still be built, with a
// capacity of at most 100000, instead of being left out.
TEST_F(RopeBadValue, ParticleCountsPastAnyMemoryAreRefused) {
    // One sink serves both cases. The count of 1 holds because each looks for its own text; two
    // cases with the same text would add up.
    CapturingLogSink log;
    struct Case {
        int count, most;
        const char* error;
    };
    for (const Case& c : {Case{10, std::numeric_limits<int>::max(), "Rope: maxParticles"},
                          Case{1000000000, 10, "Rope: particleCount"}}) {
        SCOPED_TRACE(c.error);
        Entity::Options o;
        o.parent = &solverEntity_->GetTransform();
        Entity* e = Entity::Create("Huge", o);
        e->SetActive(false);
        Rope* rope = e->AddComponent<Rope>();
        rope->particleCount = c.count;
        rope->maxParticles = c.most;
        e->SetActive(true);
        EXPECT_TRUE(rope->IsBuilt());
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
        EXPECT_LE(rope->Capacity(), 100000);
        // Takes the rope out of the solver, so that Ropes()[0] below is the ordinary rope made
        // afterwards.
        World::DestroyImmediate(e);
    }
    solver_->particleCollisions = false;
    MakeRope(10, 1.0f, {0, 1, 0}, {1, 0, 0});
    Step();
    EXPECT_TRUE(AllFinite(*solver_->Ropes()[0])) << "the solver carries on";
}

TEST_F(RopeBadValue, RadiusOfAMillionSegmentsExcludesEveryPairOfItsRope) {
    solver_->gravity = Vector3::Zero();
    Entity::Options o;
    o.parent = &solverEntity_->GetTransform();
    Entity* e = Entity::Create("Huge", o);
    e->SetActive(false);
    Rope* huge = e->AddComponent<Rope>();
    // Ten particles over 0.9 make segments of 0.1, so the radius spans 1e10 of them, more than a
    // 32-bit int can hold. All ten particles overlap one another, so an empty contact list means
    // that each pair was excluded as neighbours.
    huge->particleCount = 10;
    huge->length = 0.9f;
    huge->radius = 1e9f;
    huge->pinShoulder = false;
    e->SetActive(true);
    Step(3);
    EXPECT_TRUE(solver_->ParticleContacts().empty()) << "its own neighbours, all of them";
    EXPECT_TRUE(AllFinite(*huge));
}

TEST_F(RopeBadValue, ExtremeSettingsKeepTheRopeFinite) {
    struct Case {
        const char* name;
        std::function<void(RopeSolver&)> set;
    };
    const Case cases[] = {
        {"1 substep", [](RopeSolver& s) { s.substeps = 1; }},
        {"32 substeps", [](RopeSolver& s) { s.substeps = 32; }},
        {"no damping", [](RopeSolver& s) { s.damping = 0.0f; }},
        {"full damping", [](RopeSolver& s) { s.damping = 1.0f; }},
        {"no speed", [](RopeSolver& s) { s.maxVelocity = 0.0f; }},
        {"negative speed limit", [](RopeSolver& s) { s.maxVelocity = -1.0f; }},
        {"speed limit NaN", [](RopeSolver& s) { s.maxVelocity = kNaN; }},
        {"damping NaN", [](RopeSolver& s) { s.damping = kNaN; }},
        {"friction NaN", [](RopeSolver& s) { s.friction = s.staticFriction = kNaN; }},
        {"margin NaN", [](RopeSolver& s) { s.collisionMargin = kNaN; }},
        {"margin negative", [](RopeSolver& s) { s.collisionMargin = -1.0f; }},
        {"depenetration NaN", [](RopeSolver& s) { s.maxDepenetration = kNaN; }},
        {"sleep threshold NaN", [](RopeSolver& s) { s.sleepThreshold = kNaN; }},
        {"gravity NaN (refused: none)", [](RopeSolver& s) { s.gravity = {0, kNaN, 0}; }},
        {"gravity infinite (refused: none)", [](RopeSolver& s) { s.gravity = {0, -kInf, 0}; }},
        {"substeps 0", [](RopeSolver& s) { s.substeps = 0; }},
        {"substeps a million", [](RopeSolver& s) { s.substeps = 1000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world_.UnloadScene();
        solverEntity_ = Entity::Create("Solver");
        solver_ = solverEntity_->AddComponent<RopeSolver>();
        // Set before the rope exists, so that the extreme value is in force from its first step.
        c.set(*solver_);
        Floor();
        Rope* rope = MakeRope(30, 1.5f, {0, 1.0f, 0}, {1, 0, 0});
        Step(60);
        EXPECT_TRUE(AllFinite(*rope));
        EXPECT_LT(WorstSegmentStretch(*rope), 1.05f);
        // Whatever the limit, a rope released horizontally never rises above its shoulder.
        for (int idx : rope->Order()) EXPECT_LT(Position(*rope, idx).y, 1.0f + 1e-3f);
    }
}

// With a limit of -1, scaling a velocity of -3 by limit / speed = -1 / 3 would give +1 and lift
// the particles from 1 to about 1.017 in one step. Gravity is off, so the written velocity alone
// decides the direction.
TEST_F(RopeBadValue, NegativeSpeedLimitNeverTurnsAParticleAround) {
    Rope* rope = MakeRope(2, 0.5f, {0, 1, 0}, {1, 0, 0}, 2, 0, false);
    solver_->gravity = Vector3::Zero();
    solver_->maxVelocity = -1.0f;
    for (int idx : rope->Order())
        solver_->Velocities()[static_cast<size_t>(rope->SolverIndices()[static_cast<size_t>(idx)])].y = -3.0f;
    Step();
    for (int idx : rope->Order()) EXPECT_LE(Position(*rope, idx).y, 1.0f) << "it falls, or stands";
}

TEST_F(RopeBadValue, CursorRefusesALengthThatIsNotANumber) {
    Rope* rope = MakeRope(10, 1.0f, {0, 1, 0}, {1, 0, 0});
    auto* cursor = rope->GetEntity().GetComponent<RopeCursor>();
    // Moves the length off its initial 1.0 first. A refused call must then return the current 1.3,
    // which a fall back to the built length would not.
    cursor->ChangeLength(1.3f);
    const float before = rope->RestLength();
    const int count = rope->ActiveParticleCount();
    for (float bad : {kNaN, -kNaN}) EXPECT_FLOAT_EQ(cursor->ChangeLength(bad), before);
    EXPECT_EQ(rope->ActiveParticleCount(), count);
    // Infinity compares with ordinary numbers and so clamps to the nearest limit, as -1 does. NaN
    // has no order, so no limit is nearest and the length stays as it was.
    EXPECT_NEAR(cursor->ChangeLength(kInf), rope->MaxLength(), 1e-5f);
    EXPECT_NEAR(cursor->ChangeLength(-kInf), rope->MinLength(), 1e-5f);
    EXPECT_NEAR(cursor->ChangeLength(-1.0f), rope->MinLength(), 1e-5f);
    Step(10);
    EXPECT_TRUE(AllFinite(*rope));
}

}  // namespace
}  // namespace lh::test
