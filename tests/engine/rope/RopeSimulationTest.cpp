// The rope against colliders: contacts, traction, stability, tunnelling, layers, callbacks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/SphereCollider.h"
#include "tests/engine/rope/RopeFixture.h"

namespace lh::test {
namespace {

// The bookkeeping a rope's user keeps from the reports: traction per particle of one rope.
struct TractionRecorder {
    Rope* rope = nullptr;
    std::vector<float> traction;
    std::vector<Vector3> normals;
    int beginSteps = 0;

    void OnBeginStep(RopeSolver&, float) {
        ++beginSteps;
        traction.assign(static_cast<size_t>(rope->ActiveParticleCount()), 0.0f);
        normals.assign(static_cast<size_t>(rope->ActiveParticleCount()), Vector3::Zero());
    }
    void OnContacts(RopeSolver& solver, std::span<const RopeContact> contacts) {
        for (const RopeContact& c : contacts) {
            if (c.distance >= 0.005f) continue;
            int particle = solver.Simplices()[static_cast<size_t>(c.bodyA)];
            ParticleOwner owner = solver.ParticleToActor()[static_cast<size_t>(particle)];
            if (owner.rope != rope) continue;
            traction[static_cast<size_t>(owner.indexInRope)] = 1.0f;
            normals[static_cast<size_t>(owner.indexInRope)] += c.normal.XYZ();
        }
    }
};

using RopeSimulation = RopeFixture;

TEST_F(RopeSimulation, RopeOnAFloorHasTractionOnTheFloorAndNoneInTheAir) {
    Floor();
    // Shoulder pinned 0.6 up; the rest of the rope falls and lies along the floor.
    Rope* rope = MakeRope(30, 3.0f, {0, 0.6f, 0}, {1, 0, 0});
    TractionRecorder rec;
    rec.rope = rope;
    solver_->OnBeginStep().Add<&TractionRecorder::OnBeginStep>(&rec);
    solver_->OnCollision().Add<&TractionRecorder::OnContacts>(&rec);
    Step(240);
    EXPECT_EQ(rec.beginSteps, 240);
    int onFloor = 0, inAir = 0;
    for (int i = 0; i < 30; ++i) {
        float y = Position(*rope, i).y;
        if (y < rope->radius + 0.002f) {
            ++onFloor;
            EXPECT_EQ(rec.traction[static_cast<size_t>(i)], 1.0f) << "particle " << i << " at y " << y;
            EXPECT_TRUE(
                Vector3::Approximately(rec.normals[static_cast<size_t>(i)].Normalized(), {0, 1, 0}, 1e-3f));
        } else if (y > rope->radius + 0.05f) {
            ++inAir;
            EXPECT_EQ(rec.traction[static_cast<size_t>(i)], 0.0f) << "particle " << i << " at y " << y;
        }
    }
    EXPECT_GT(onFloor, 15);
    EXPECT_GT(inAir, 3);
    solver_->OnBeginStep().Remove<&TractionRecorder::OnBeginStep>(&rec);
    solver_->OnCollision().Remove<&TractionRecorder::OnContacts>(&rec);
}

TEST_F(RopeSimulation, ContactsCarryTheDistanceAndNormalOfTheTouchingSurface) {
    // A box tilted 30 degrees about z, and a sphere; a free particle pair settles on each.
    Entity* ramp = StaticBox({0, 0, 0}, {4, 1, 4});
    ramp->GetTransform().SetEulerAngles({0, 0, 30});
    Entity* ball = Entity::Create("Ball");
    ball->GetTransform().SetPosition({10, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
    Vector3 rampUp = ramp->GetTransform().Up();
    solver_->staticFriction = 5.0f;  // they rest where they land
    solver_->friction = 5.0f;
    Rope* onRamp = MakeRope(2, 0.1f, rampUp * 0.6f - Vector3(0, 0, 0.05f), {0, 0, 1}, 2, 0, false);
    Rope* onBall = MakeRope(2, 0.1f, {10, 1.1f, -0.05f}, {0, 0, 1}, 2, 0, false);
    Step(120);
    struct Expect {
        Rope* rope;
        int particle;
        Vector3 normal;
    };
    Vector3 ballNormal = (Position(*onBall, 0) - Vector3(10, 0, 0)).Normalized();
    for (const Expect& e : {Expect{onRamp, 0, rampUp}, Expect{onBall, 0, ballNormal}}) {
        int solverIndex = e.rope->SolverIndices()[static_cast<size_t>(e.particle)];
        const RopeContact* found = nullptr;
        for (const RopeContact& c : solver_->ColliderContacts())
            if (solver_->Simplices()[static_cast<size_t>(c.bodyA)] == solverIndex) found = &c;
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->distance, 0.0f, 1e-3f) << "resting: the surfaces touch";
        EXPECT_TRUE(Vector3::Approximately(found->normal.XYZ(), e.normal, 1e-3f));
        EXPECT_EQ(found->normal.w, 0.0f);
        // The point is on the surface below the particle's centre.
        Vector3 centre = Position(*e.rope, e.particle);
        EXPECT_TRUE(Vector3::Approximately(found->point.XYZ(), centre - e.normal * e.rope->radius, 2e-3f));
        Collider* c = solver_->ContactCollider(found->bodyB);
        EXPECT_EQ(c, e.rope == onRamp ? static_cast<Collider*>(ramp->GetComponent<BoxCollider>())
                                      : static_cast<Collider*>(ball->GetComponent<SphereCollider>()));
    }
    EXPECT_EQ(solver_->ContactCollider(-1), nullptr);
    EXPECT_EQ(solver_->ContactCollider(1000), nullptr);
}

TEST_F(RopeSimulation, ParticlesOfTwoRopesCollideAndReportIt) {
    Floor();
    Rope* below = MakeRope(20, 2.0f, {-1, 0.05f, 0}, {1, 0, 0});
    // A second rope falls across the first and drapes over it.
    Rope* across = MakeRope(11, 1.0f, {0.0526f, 0.3f, -0.5f}, {0, 0, 1}, 11, 0, false);
    Step(120);
    float highest = 0.0f;
    for (int idx : across->Order()) highest = std::max(highest, Position(*across, idx).y);
    // Resting on a sphere of the lower rope, or in the groove between two, its centre is more
    // than a diameter up (a particle of it on the floor would be a radius up).
    EXPECT_GT(highest, 2.0f * below->radius) << "it lies on the other rope, not through it";
    EXPECT_LT(highest, 3.05f * below->radius);
    bool reported = false;
    for (const RopeContact& c : solver_->ParticleContacts()) {
        int ia = solver_->Simplices()[static_cast<size_t>(c.bodyA)];
        int ib = solver_->Simplices()[static_cast<size_t>(c.bodyB)];
        if (solver_->ParticleToActor()[static_cast<size_t>(ia)].rope ==
            solver_->ParticleToActor()[static_cast<size_t>(ib)].rope)
            continue;
        if (c.distance >= 0.005f) continue;
        reported = true;
        // From the particles themselves: the normal runs from B's centre to A's, the distance is
        // the gap between the two spheres.
        const Vector4& a = solver_->Positions()[static_cast<size_t>(ia)];
        const Vector4& b = solver_->Positions()[static_cast<size_t>(ib)];
        Vector3 d = a.XYZ() - b.XYZ();
        EXPECT_TRUE(Vector3::Approximately(c.normal.XYZ(), d.Normalized(), 1e-4f));
        EXPECT_NEAR(c.distance, d.Magnitude() - 2 * below->radius, 1e-5f);
        EXPECT_GT(c.distance, -0.005f) << "resting spheres hardly overlap";
    }
    EXPECT_TRUE(reported);
}

TEST_F(RopeSimulation, LongRopeDroppedFromHighDoesNotExplodeOrTunnelThroughAThinFloor) {
    Floor();
    for (float height : {0.5f, 12.0f}) {
        SCOPED_TRACE(height);
        Rope* rope = MakeRope(150, 7.5f, {-3.75f, height, 0}, {1, 0, 0.2f}, 150, 0, false);
        float lowest = 1e9f, fastest = 0.0f;
        for (int i = 0; i < 600; ++i) {
            Step();
            for (int idx : rope->Order()) {
                lowest = std::min(lowest, Position(*rope, idx).y);
                const Vector4& v = solver_->Velocities()[static_cast<size_t>(rope->SolverIndices()[idx])];
                fastest = std::max(fastest, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
            }
            ASSERT_TRUE(AllFinite(*rope)) << "step " << i;
        }
        EXPECT_GT(lowest, rope->radius - 0.02f) << "no particle went into the 0.1 floor";
        EXPECT_LT(fastest, std::sqrt(2 * 9.81f * height) + 2.0f) << "no energy gained";
        EXPECT_LT(WorstSegmentStretch(*rope), 1.02f);
        for (int idx : rope->Order()) {
            const Vector4& v = solver_->Velocities()[static_cast<size_t>(rope->SolverIndices()[idx])];
            EXPECT_LT(std::fabs(v.y), 0.05f) << "at rest after 10 s";
        }
        World::DestroyImmediate(&rope->GetEntity());
    }
}

TEST_F(RopeSimulation, LongRopesReleasedHorizontallyNeitherStretchNorGainEnergy) {
    solver_->damping = 0.0f;
    for (int count : {64, 128}) {
        SCOPED_TRACE(count);
        Rope* rope = MakeRope(count, 3.0f, {0, 4, 0}, {1, 0, 0});
        auto energy = [&] {
            double e = 0;
            for (int idx : rope->Order()) {
                Vector3 p = Position(*rope, idx);
                const Vector4& v = solver_->Velocities()[static_cast<size_t>(rope->SolverIndices()[idx])];
                e += rope->particleMass * (0.5 * v.XYZ().SqrMagnitude() + 9.81 * p.y);
            }
            return e;
        };
        const double start = energy(), scale = rope->particleMass * count * 9.81 * 3.0;
        float worst = 0.0f;
        double gain = -1.0;
        for (int i = 0; i < 300; ++i) {
            Step();
            ASSERT_TRUE(AllFinite(*rope)) << "step " << i;
            worst = std::max(worst, rope->CurrentLength() / rope->RestLength());
            gain = std::max(gain, (energy() - start) / scale);
        }
        EXPECT_LT(worst, 1.01f) << "the whole swing";
        EXPECT_LT(gain, 1e-3) << "in m g L";
        World::DestroyImmediate(&rope->GetEntity());
    }
}

TEST_F(RopeSimulation, RopeYankedOverAThinFenceNeitherStretchesNorPassesThroughIt) {
    Floor();
    StaticBox({0, 0.25f, 0}, {0.05f, 0.5f, 4});  // the fence, 0.05 thick
    for (int count : {32, 128}) {
        SCOPED_TRACE(count);
        // Draped: from the shoulder along the floor, up, over and down, then sideways on the
        // far side; the tip is pulled away from the fence at 20 m/s every step.
        const float r = 0.05f, side = 0.025f + r, top = 0.5f + r;
        const Vector3 corners[] = {{-1.5f, r, 0}, {-side, r, 0}, {-side, top, 0},
                                   {side, top, 0}, {side, r, 0},  {side, r, 1.4f}};
        float total = 0;
        for (size_t k = 0; k + 1 < std::size(corners); ++k) total += Vector3::Distance(corners[k], corners[k + 1]);
        Entity::Options o;
        o.parent = &solverEntity_->GetTransform();
        o.active = false;
        Entity* e = Entity::Create("Rope", o);
        Rope* rope = e->AddComponent<Rope>();
        rope->maxParticles = count;
        for (int i = count - 1; i >= 0; --i) {  // tip first
            float at = total * static_cast<float>(i) / static_cast<float>(count - 1);
            size_t leg = 0;
            while (leg + 2 < std::size(corners) && at > Vector3::Distance(corners[leg], corners[leg + 1])) {
                at -= Vector3::Distance(corners[leg], corners[leg + 1]);
                ++leg;
            }
            float len = Vector3::Distance(corners[leg], corners[leg + 1]);
            rope->points.push_back(Vector3::Lerp(corners[leg], corners[leg + 1], at / len));
        }
        e->SetActive(true);
        std::vector<Vector3> last;
        for (int idx : rope->Order()) last.push_back(Position(*rope, idx));
        float worst = 0.0f;
        int through = 0;
        const int tip = rope->SolverIndices()[0];
        for (int i = 0; i < 180; ++i) {
            Vector4& v = solver_->Velocities()[static_cast<size_t>(tip)];
            v.x = 20.0f;
            v.y = 0.0f;
            v.z = 0.0f;
            Step();
            ASSERT_TRUE(AllFinite(*rope)) << "step " << i;
            worst = std::max(worst, rope->CurrentLength() / rope->RestLength());
            // Slack pulled over the top crosses x = 0 above the fence; below it, it went through.
            auto order = rope->Order();
            for (size_t k = 0; k < order.size(); ++k) {
                Vector3 p = Position(*rope, order[k]), a = last[k];
                if ((a.x < 0) != (p.x < 0) && Vector3::Lerp(a, p, a.x / (a.x - p.x)).y < 0.5f) ++through;
                last[k] = p;
            }
        }
        EXPECT_LT(worst, 1.01f);
        EXPECT_EQ(through, 0) << "particles passed through the fence";
        World::DestroyImmediate(e);
    }
}

TEST_F(RopeSimulation, RopeDraggedByItsTipAroundObstaclesKeepsItsSegmentsNearRestLength) {
    Floor();
    StaticBox({1.5f, 0.15f, 0.8f}, {0.4f, 0.3f, 0.4f});
    StaticBox({3.0f, 0.15f, -0.8f}, {0.4f, 0.3f, 0.4f});
    StaticBox({2.0f, 0.15f, 2.5f}, {0.6f, 0.3f, 0.6f});
    for (int count : {20, 64, 150}) {
        SCOPED_TRACE(count);
        Rope* rope = MakeRope(count, 4.0f, {0, 0.06f, 0}, {1, 0, 0});
        Step(60);
        float worstSegment = 0.0f, worstTotal = 0.0f;
        int tip = rope->SolverIndices()[0];
        for (int i = 0; i < 900; ++i) {
            // The steering: a slowly turning 3 m/s pull on the tip, every step.
            float a = 0.004f * static_cast<float>(i);
            Vector4& v = solver_->Velocities()[static_cast<size_t>(tip)];
            v.x = 3.0f * std::cos(a);
            v.z = 3.0f * std::sin(a);
            Step();
            ASSERT_TRUE(AllFinite(*rope)) << "step " << i;
            worstSegment = std::max(worstSegment, WorstSegmentStretch(*rope));
            worstTotal = std::max(worstTotal, rope->CurrentLength() / rope->RestLength());
        }
        EXPECT_LT(worstTotal, 1.01f) << "the whole rope stretches under 1 %";
        EXPECT_LT(worstSegment, 1.05f) << "no segment stretches over 5 %";
        for (int idx : rope->Order()) EXPECT_GT(Position(*rope, idx).y, rope->radius - 0.02f);
        World::DestroyImmediate(&rope->GetEntity());
    }
}

// A rope on the floor folded back on itself, its two legs side by side: the particles the
// cursor adds near the tip meet the other leg like the ones that were there from the start.
TEST_F(RopeSimulation, ParticlesAddedWhileGrowingCollideWithTheRestOfTheRope) {
    Floor();
    const float r = 0.05f, gap = 0.11f;  // legs' centres just over a diameter apart
    Entity::Options o;
    o.parent = &solverEntity_->GetTransform();
    o.active = false;
    Entity* e = Entity::Create("Rope", o);
    Rope* rope = e->AddComponent<Rope>();
    rope->maxParticles = 60;
    // Tip first: back along the far leg from x = 0.6 to the bend at x = 2, then the near leg to
    // the shoulder at x = 0, one particle every 0.1.
    for (int i = 0; i <= 14; ++i) rope->points.push_back({0.6f + 0.1f * static_cast<float>(i), r, gap});
    for (int i = 0; i <= 20; ++i) rope->points.push_back({2.0f - 0.1f * static_cast<float>(i), r, 0});
    RopeCursor* cursor = e->AddComponent<RopeCursor>();
    e->SetActive(true);
    const int initial = rope->ActiveParticleCount();
    bool newMetOtherLeg = false;
    float closest = 1e9f;
    for (int i = 0; i < 90; ++i) {
        cursor->ChangeLength(rope->RestLength() + 0.01f);
        Step();
        ASSERT_TRUE(AllFinite(*rope)) << "step " << i;
        for (const RopeContact& c : solver_->ParticleContacts()) {
            const ParticleOwner a = solver_->ParticleToActor()[static_cast<size_t>(solver_->Simplices()[static_cast<size_t>(c.bodyA)])];
            const ParticleOwner b = solver_->ParticleToActor()[static_cast<size_t>(solver_->Simplices()[static_cast<size_t>(c.bodyB)])];
            const bool aNew = a.indexInRope >= initial, bNew = b.indexInRope >= initial;
            // The near leg is the initial particles from the bend on (rope index 15 and up).
            if ((aNew && b.indexInRope >= 15 && b.indexInRope < initial) ||
                (bNew && a.indexInRope >= 15 && a.indexInRope < initial))
                newMetOtherLeg = true;
        }
        // The added particles never sink into the near leg.
        for (int added = initial; added < rope->ActiveParticleCount(); ++added)
            for (int near = 17; near < initial; ++near)
                closest = std::min(closest, Vector3::Distance(Position(*rope, added), Position(*rope, near)));
    }
    EXPECT_GT(rope->ActiveParticleCount(), initial + 5);
    EXPECT_TRUE(newMetOtherLeg) << "no contact between an added particle and the other leg";
    EXPECT_GT(closest, 2 * r - 0.01f);
}

// Two particles closing faster than their gap within one step are found at its start: each
// particle's sweep interval covers its own motion.
TEST_F(RopeSimulation, ParticlesClosingWithinOneStepMeetInsteadOfPassing) {
    solver_->gravity = Vector3::Zero();
    const float r = 0.05f;
    Rope* still = MakeRope(2, 0.1f, {0, 1, -0.05f}, {0, 0, 1}, 2, 0, false);
    // 0.125 apart, just beyond a diameter and the margin; 8.4 m/s covers 0.14 in a step.
    Rope* fast = MakeRope(2, 0.1f, {-2 * r - 0.025f, 1, -0.05f}, {0, 0, 1}, 2, 0, false);
    for (int idx : fast->Order()) solver_->Velocities()[static_cast<size_t>(fast->SolverIndices()[idx])].x = 8.4f;
    for (int i = 0; i < 10; ++i) {
        Step();
        for (int k = 0; k < 2; ++k)
            ASSERT_LT(Position(*fast, k).x, Position(*still, k).x) << "passed through at step " << i;
    }
}

TEST_F(RopeSimulation, LayerMatrixKeepsTheRopeOffItsOwnColliders) {
    Floor();
    LayerMatrix m;
    m.Set(9, 9, false);  // the hand's boxes and its rope share layer 9
    physics_.SetCollisionMatrix(m);
    StaticBox({1, 0.25f, 0}, {0.5f, 0.5f, 2}, 9);
    StaticBox({3, 0.25f, 0}, {0.5f, 0.5f, 2}, 0);
    Rope* rope = MakeRope(40, 4.0f, {0, 1.0f, 0}, {1, 0, 0}, 200, 9, false);
    Step(120);
    auto heightAt = [&](float x) {
        float best = 1e9f, y = 0;
        for (int idx : rope->Order()) {
            Vector3 p = Position(*rope, idx);
            if (std::fabs(p.x - x) < best) {
                best = std::fabs(p.x - x);
                y = p.y;
            }
        }
        return y;
    };
    EXPECT_LT(heightAt(1.0f), 0.1f) << "falls through the box on its own layer";
    EXPECT_GT(heightAt(3.0f), 0.5f) << "lies on the box of another layer";
}

TEST_F(RopeSimulation, KinematicBoxSweepsTheRopeAlongWithoutPassingThrough) {
    Floor();
    Rope* rope = MakeRope(20, 2.0f, {0, 0.05f, -1}, {0, 0, 1}, 20, 0, false);
    Entity* pusher = StaticBox({-1, 0.25f, 0}, {0.2f, 0.5f, 3});
    pusher->AddComponent<Rigidbody>()->SetKinematic(true);
    Step(30);
    for (int i = 0; i < 90; ++i) {
        pusher->GetTransform().Translate({2.0f / 60.0f, 0, 0});  // 2 m/s
        Step();
    }
    float pusherFront = pusher->GetTransform().Position().x + 0.1f;
    for (int idx : rope->Order()) {
        Vector3 p = Position(*rope, idx);
        EXPECT_GT(p.x, pusherFront + rope->radius - 0.01f) << "particle " << idx << " is ahead of the box";
        EXPECT_LT(p.x, pusherFront + 0.6f) << "and not thrown far";
    }
}

TEST_F(RopeSimulation, OnlyKinematicBoxesAlongTheRopeKnockOverALightBox) {
    // The rope (layer 8) sweeps round its shoulder across a light standing box (layer 10).
    // With kinematic boxes (layer 9) following every third particle and the rope ignoring the
    // box's layer, the box falls; the rope alone cannot push it, however it is steered.
    struct Case {
        const char* name;
        bool kinematicBoxes;
        bool expectFallen;
    };
    Floor();
    for (const Case& c : {Case{"kinematic boxes", true, true}, Case{"the rope alone", false, false}}) {
        SCOPED_TRACE(c.name);
        LayerMatrix m;
        m.Set(8, 9, false);
        if (c.kinematicBoxes) m.Set(8, 10, false);
        physics_.SetCollisionMatrix(m);
        Entity* staff = StaticBox({1.2f, 0.3f, 0.6f}, {0.15f, 0.6f, 0.15f}, 10);
        staff->AddComponent<Rigidbody>()->SetMass(0.2f);
        Rope* rope = MakeRope(31, 2.0f, {0, 0.06f, 0}, {1, 0, 0}, 31, 8);
        std::vector<Entity*> made{staff, &rope->GetEntity()};
        std::vector<Transform*> boxes;
        for (int k = 0; c.kinematicBoxes && k < rope->ActiveParticleCount(); k += 3) {
            Entity* b = StaticBox(Position(*rope, k) + Vector3(0, 0.1f, 0), {0.2f, 0.3f, 0.2f}, 9);
            b->AddComponent<Rigidbody>()->SetKinematic(true);
            boxes.push_back(&b->GetTransform());
            made.push_back(b);
        }
        Step(30);
        for (int i = 0; i < 90; ++i) {
            // The whole rope swept round its shoulder at 1.5 rad/s, as a hand slithering
            // sideways moves it.
            for (int idx : rope->Order()) {
                Vector3 p = Position(*rope, idx);
                Vector4& v = solver_->Velocities()[static_cast<size_t>(rope->SolverIndices()[idx])];
                v.x = -1.5f * p.z;
                v.z = 1.5f * p.x;
            }
            for (size_t b = 0; b < boxes.size(); ++b)
                boxes[b]->SetPosition(Position(*rope, static_cast<int>(3 * b)) + Vector3(0, 0.1f, 0));
            Step();
        }
        float upright = Vector3::Dot(staff->GetTransform().Up(), Vector3::Up());
        if (c.expectFallen) {
            EXPECT_LT(upright, 0.5f) << "the box lies on its side";
        } else {
            EXPECT_GT(upright, 0.99f) << "the box still stands";
            EXPECT_GT(Position(*rope, 0).z, 0.9f) << "the rope was swept past it";
        }
        for (int idx : rope->Order()) EXPECT_GT(Position(*rope, idx).y, rope->radius - 0.02f);
        for (Entity* e : made) World::DestroyImmediate(e);
    }
}

TEST_F(RopeSimulation, BeginStepCallbackRunsBeforeTheStepAndMayWriteVelocities) {
    Rope* rope = MakeRope(2, 0.1f, {0, 0, 0}, {1, 0, 0});
    solver_->gravity = Vector3::Zero();
    solver_->damping = 0.0f;
    struct Pusher {
        int tip;
        void Push(RopeSolver& s, float) { s.Velocities()[static_cast<size_t>(tip)].z = 1.0f; }
    } pusher{rope->SolverIndices()[0]};
    solver_->OnBeginStep().Add<&Pusher::Push>(&pusher);
    solver_->OnBeginStep().Add<&Pusher::Push>(&pusher);
    EXPECT_EQ(solver_->OnBeginStep().Count(), 1u) << "the same binding twice is one binding";
    Step();
    // The tip swings around the pinned shoulder on a 0.1 circle: after 1/60 s at 1 m/s the
    // chord is dt long, whatever the constraint does to the velocity's direction.
    float moved = Vector3::Distance(Position(*rope, 0), {0.1f, 0, 0});
    EXPECT_NEAR(moved, kDt, 2e-3f);
    EXPECT_NEAR(Vector3::Distance(Position(*rope, 0), Position(*rope, 1)), 0.1f, 1e-5f);
    solver_->OnBeginStep().Remove<&Pusher::Push>(&pusher);
    EXPECT_EQ(solver_->OnBeginStep().Count(), 0u);
}

TEST_F(RopeSimulation, FourthComponentsAreCarriedAndRenderedPositionsInterpolate) {
    Rope* rope = MakeRope(5, 1.0f, {0, 2, 0}, {1, 0, 0});
    int tip = rope->SolverIndices()[0];
    solver_->Positions()[static_cast<size_t>(tip)].w = 7.0f;
    solver_->Velocities()[static_cast<size_t>(tip)].w = -3.0f;
    Vector3 before = Position(*rope, 0);
    Step();
    Vector3 after = Position(*rope, 0);
    EXPECT_EQ(solver_->Positions()[static_cast<size_t>(tip)].w, 7.0f);
    EXPECT_EQ(solver_->Velocities()[static_cast<size_t>(tip)].w, -3.0f);
    EXPECT_TRUE(Vector3::Approximately(rope->RenderablePosition(tip), after))
        << "the last step until interpolated";
    physics_.Interpolate(0.25f);
    EXPECT_TRUE(
        Vector3::Approximately(rope->RenderablePosition(tip), Vector3::Lerp(before, after, 0.25f), 1e-6f));
}

}  // namespace
}  // namespace lh::test
